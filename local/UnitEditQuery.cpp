#include "UnitEditQuery.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QEvent>
#include <QHBoxLayout>
#include <QSqlError>
#include <QSqlQuery>
#include <QToolButton>

#include "UnitQuorvalint.h"

TEditQuery::TEditQuery(const QString& Table, const QSqlDatabase& Db, QObject* Parent)
    : QSqlRelationalTableModel(Parent, Db) {
  setTable(Table);
  setEditStrategy(QSqlTableModel::OnManualSubmit);
  setJoinMode(QSqlRelationalTableModel::LeftJoin);
}

bool TEditQuery::select() {
  // The filter holds only named placeholders: the values are bound. The
  // base selection runs first with them unbound (no rows): it is what drops
  // the pending and the already written changes the model keeps.
  QSqlRelationalTableModel::select();
  QSqlQuery query(database());
  if (!query.prepare(selectStatement())) {
    setLastError(query.lastError());
    return false;
  }
  for (auto it = Params.cbegin(); it != Params.cend(); ++it) query.bindValue(it.key(), it.value());
  if (!query.exec()) {
    setLastError(query.lastError());
    return false;
  }
  QSqlQueryModel::setQuery(std::move(query));
  while (canFetchMore()) fetchMore();
  FOpen = true;
  return true;
}

void TEditQuery::Close() {
  // Whatever was not posted is dropped, as closing a query cancels its edit.
  revertAll();
  FOpen = false;
}

TNavigator::TNavigator(QWidget* Parent, int Buttons) : QWidget(Parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(1);
  const int images[4] = {15, 8, 21, 18};
  for (int i = 0; i < 4; ++i) {
    if (!(Buttons & (1 << i))) continue;
    auto* button = new QToolButton(this);
    button->setIcon(FormQuorvalint->ImageListQuorvalint.Icon(images[i]));
    button->setIconSize(QSize(20, 20));
    button->setFixedSize(40, 28);
    // The button takes the focus, so an open grid editor hands over its text.
    button->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(button);
    FButtons[i] = button;
    connect(button, &QToolButton::clicked, this, [this, i] {
      const std::function<void()>* actions[4] = {&OnInsert, &OnDelete, &OnPost, &OnRefresh};
      if (*actions[i]) (*actions[i])();
    });
  }
  layout->addStretch();
  Retranslate();
}

QToolButton* TNavigator::Button(TButton Which) const {
  for (int i = 0; i < 4; ++i)
    if (Which == (1 << i)) return FButtons[i];
  return nullptr;
}

void TNavigator::Retranslate() {
  const QString hints[4] = {tr("Insert record"), tr("Delete record"), tr("Post edit"), tr("Refresh data")};
  for (int i = 0; i < 4; ++i)
    if (FButtons[i]) FButtons[i]->setToolTip(hints[i]);
}

void TNavigator::changeEvent(QEvent* Event) {
  if (Event->type() == QEvent::LanguageChange) Retranslate();
  QWidget::changeEvent(Event);
}

bool GridEditing(const QAbstractItemView* View) { return View->indexWidget(View->currentIndex()) != nullptr; }

void CommitGridEditor(QAbstractItemView* View) {
  QWidget* editor = View->indexWidget(View->currentIndex());
  if (!editor) return;
  QAbstractItemDelegate* delegate = View->itemDelegateForIndex(View->currentIndex());
  emit delegate->commitData(editor);
  emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}
