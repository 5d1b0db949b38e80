/*
 * Keeps the outermost live SkinLoadScope of each thread in a thread-local pointer; inner scopes
 * neither set it nor clear it.
 */
#include "SkinLoadScope.h"

namespace orvana {
namespace {

thread_local SkinLoadScope *t_current = nullptr;

} // namespace

SkinLoadScope::SkinLoadScope() : m_outermost(t_current == nullptr)
{
    if (m_outermost)
        t_current = this;
}

SkinLoadScope::~SkinLoadScope()
{
    if (m_outermost)
        t_current = nullptr;
}

SkinLoadScope *SkinLoadScope::current()
{
    return t_current;
}

} // namespace orvana
