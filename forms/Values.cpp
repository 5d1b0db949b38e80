/*
 * Converts between the store's text and number forms and the program's values: numbers are read
 * leniently and written at single precision, and colours are packed as 0x00BBGGRR or name a
 * palette colour.
 */
#include "Values.h"

#include <QApplication>
#include <QPalette>
#include <cmath>

namespace orvana {

std::optional<double> parseNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString numberText(double value)
{
    // Rounded to float first: 8985.0 prints "8985", and 0.1 prints "0.1".
    const float single = static_cast<float>(value);
    return QString::number(single, 'g', 7);
}

std::optional<QColor> colourFromStored(double value)
{
    if (value < 0 || value > 4294967295.0)
        return std::nullopt;
    const auto raw = static_cast<quint32>(value);
    // With the high bit set only the low byte counts, so 0x80000005 gives Base; plain values above
    // 0xffffff are refused.
    if (raw & 0x80000000u) {
        const QPalette palette = QApplication::palette();
        switch (raw & 0xffu) {
        case 5:
            return palette.color(QPalette::Base);
        case 8:
            return palette.color(QPalette::Text);
        case 15:
            return palette.color(QPalette::Button);
        default:
            return palette.color(QPalette::Window);
        }
    }
    if (raw > 0xffffffu)
        return std::nullopt;
    return QColor(int(raw & 0xff), int((raw >> 8) & 0xff), int((raw >> 16) & 0xff));
}

quint32 colourToStored(const QColor &colour)
{
    return quint32(colour.red()) | (quint32(colour.green()) << 8) | (quint32(colour.blue()) << 16);
}

} // namespace orvana
