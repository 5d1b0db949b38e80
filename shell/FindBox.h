#pragma once

#include <QLineEdit>

class QLabel;

namespace orvana {

/// The small box that finds text in the page on view, named "Find in page".
///
/// Typing looks for the text as it stands; Enter and F3 find the next match, Shift+Enter and
/// Shift+F3 the previous one; Escape closes the box. These keys are the box's own while it
/// has the keyboard, whatever the window binds them to. A text that is not in the page shows
/// "not found" inside the box, at its right end.
class FindBox : public QLineEdit
{
    Q_OBJECT
public:
    explicit FindBox(QWidget *parent = nullptr);

    /// Shows or hides the "not found" mark.
    void setNotFound(bool notFound);
    bool showsNotFound() const;

signals:
    /// Look for @p text after the current match (before it when @p backward).
    void findRequested(const QString &text, bool backward);
    /// Escape: the box is to close.
    void closeRequested();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    static bool isOwnKey(const QKeyEvent *event);
    void placeMark();

    QLabel *m_notFound;
};

} // namespace orvana
