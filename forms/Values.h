#pragma once

#include <QColor>
#include <QString>
#include <optional>

namespace orvana {

/// Reads a stored number the way every reader of the store does: surrounding blanks are
/// ignored, anything that is not a whole decimal or floating-point number gives nullopt, and
/// the caller then keeps what it had.
std::optional<double> parseNumber(const QString &text);

/// The decimal text a number is stored as: integral values without a decimal point
/// ("8985"), others with up to seven significant digits, like a single-precision value.
QString numberText(double value);

/// A stored colour 0x00BBGGRR (red in the low byte) as a QColor. Values from 0x80000000 name
/// system colours (5 the window background, 8 the window text), taken from the palette.
std::optional<QColor> colourFromStored(double value);

/// The stored form of @p colour: 0x00BBGGRR.
quint32 colourToStored(const QColor &colour);

} // namespace orvana
