#include "UnitLocalForms.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QToolBar>

namespace {

TUrlOpener GOpener;

class TEscapeClose : public QObject {
 public:
  explicit TEscapeClose(QDialog* Form) : QObject(Form), FForm(Form) {}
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

class TNoLineBreaks : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(Event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
  }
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

void BlockLineBreaks(QPlainTextEdit* Memo) { Memo->installEventFilter(new TNoLineBreaks(Memo)); }

void SetupReportList(QTableWidget* List) {
  List->setEditTriggers(QAbstractItemView::NoEditTriggers);
  List->setSelectionBehavior(QAbstractItemView::SelectRows);
  List->setSelectionMode(QAbstractItemView::SingleSelection);
  List->setShowGrid(true);
  List->setWordWrap(false);
  List->verticalHeader()->hide();
  List->verticalHeader()->setDefaultSectionSize(19);
  List->horizontalHeader()->setSectionsClickable(false);
  List->horizontalHeader()->setHighlightSections(false);
  List->horizontalHeader()->setStretchLastSection(true);
  List->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  List->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The selection stays as visible when the list loses the focus.
  QPalette palette = List->palette();
  for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
    palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
  List->setPalette(palette);
}

void SelectListRow(QTableWidget* List, int Row) {
  if (Row < 0 || Row >= List->rowCount()) return;
  List->scrollToItem(List->item(Row, 0), QAbstractItemView::EnsureVisible);
  List->selectRow(Row);
  List->setCurrentCell(Row, 0, QItemSelectionModel::NoUpdate);
  List->setFocus();
}

void SetupListToolBar(QToolBar* Bar) {
  Bar->setMovable(false);
  Bar->setIconSize(QSize(24, 24));
  Bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  for (QAction* action : Bar->actions())
    if (QWidget* button = Bar->widgetForAction(action); button && !action->isSeparator())
      button->setFixedSize(32, 32);
}

bool OpenInBrowser(const QUrl& Url) { return GOpener ? GOpener(Url) : QDesktopServices::openUrl(Url); }

void SetUrlOpener(TUrlOpener Opener) { GOpener = std::move(Opener); }
