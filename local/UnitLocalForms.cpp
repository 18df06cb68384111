/*
 * Sets up the parts shared by this folder's dialogs. The Esc filter is installed on the whole
 * application but parented to the form, so it sees key presses meant for any child widget first
 * and is deleted with the form. The URL opener falls back to the desktop services while none is
 * set.
 */
#include "UnitLocalForms.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QKeyEvent>
#include <QLayout>

namespace {

TUrlOpener GOpener;

class TEscapeClose : public QObject {
 public:
  explicit TEscapeClose(QDialog* Form) : QObject(Form), FForm(Form) {}
  // Only Esc presses aimed at the visible form or one of its descendants are consumed. Every other
  // event passes on untouched, since this filter sees the events of the whole application.
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(Event)->key() != Qt::Key_Escape)
      return false;
    auto* widget = qobject_cast<QWidget*>(Watched);
    if (!widget || !FForm->isVisible() || (widget != FForm && !FForm->isAncestorOf(widget))) return false;
    Event->accept();
    FForm->close();
    return true;
  }

 private:
  QDialog* FForm;
};

}  // namespace

void SetupDialogFrame(QDialog* Form) {
  Form->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(13);
  Form->setFont(font);
  // A window whose layout sizes it to its contents keeps that size.
  if (!Form->layout()) Form->setFixedSize(Form->size());
}

void InstallEscapeClose(QDialog* Form) { qApp->installEventFilter(new TEscapeClose(Form)); }

bool OpenInBrowser(const QUrl& Url) { return GOpener ? GOpener(Url) : QDesktopServices::openUrl(Url); }

void SetUrlOpener(TUrlOpener Opener) { GOpener = std::move(Opener); }
