#pragma once

#include "DialogService.h"

#include <QList>
#include <deque>

namespace orvana::test {

/// Answers every box from a script and records what was asked, so tests can check the exact
/// texts, icons and titles. An input, colour or file box with no scripted answer is
/// cancelled.
class ScriptedDialogs : public DialogService
{
public:
    struct Shown
    {
        QString kind; // "message", "input", "colour", "file", "signin"
        QString text;
        QString title;
        Icon icon = Icon::None;
        QStringList filters;
        int selectedFilter = -1;
        QString defaultText;
        QColor initialColour;
    };

    QList<Shown> shown;
    std::deque<std::optional<QString>> inputAnswers;
    std::deque<std::optional<QColor>> colourAnswers;
    std::deque<std::optional<QString>> fileAnswers;
    std::deque<std::optional<SignIn>> signInAnswers;

    void messageBox(QWidget *, const QString &text, Icon icon, const QString &title) override
    {
        shown.append({QStringLiteral("message"), text, title, icon, {}, -1, {}, {}});
    }

    std::optional<QString> inputBox(QWidget *, const QString &prompt, const QString &title,
                                    const QString &defaultText) override
    {
        shown.append({QStringLiteral("input"), prompt, title, Icon::None, {}, -1, defaultText, {}});
        return next(inputAnswers);
    }

    std::optional<QColor> chooseColor(QWidget *, const QColor &initial) override
    {
        shown.append({QStringLiteral("colour"), {}, {}, Icon::None, {}, -1, {}, initial});
        return next(colourAnswers);
    }

    std::optional<QString> openFile(QWidget *, const QString &title, const QStringList &filters,
                                    int selectedFilter, const QString &directory) override
    {
        shown.append({QStringLiteral("file"),
                      directory,
                      title,
                      Icon::None,
                      filters,
                      selectedFilter,
                      {},
                      {}});
        return next(fileAnswers);
    }

    /// Recorded with the site as the text and the realm as the title.
    std::optional<SignIn> signIn(QWidget *, const QString &site, const QString &realm) override
    {
        shown.append({QStringLiteral("signin"), site, realm, Icon::None, {}, -1, {}, {}});
        return next(signInAnswers);
    }

    QStringList messages() const
    {
        QStringList texts;
        for (const Shown &box : shown)
            if (box.kind == QLatin1String("message"))
                texts << box.text;
        return texts;
    }

private:
    template <class T> static std::optional<T> next(std::deque<std::optional<T>> &answers)
    {
        if (answers.empty())
            return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

} // namespace orvana::test
