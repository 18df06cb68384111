// The editable queries of the theme editors: a table model whose rows are
// selected with bound parameters, and the navigator bar that edits them.
#pragma once

#include <QSqlRelationalTableModel>
#include <QVariantMap>
#include <QWidget>
#include <functional>

class QAbstractItemView;
class QToolButton;

class TEditQuery : public QSqlRelationalTableModel {
  Q_OBJECT

 public:
  TEditQuery(const QString& Table, const QSqlDatabase& Db, QObject* Parent = nullptr);

  // The values of the named placeholders in the filter (setFilter).
  QVariantMap Params;

  // Whether the rows are selected (the query is open).
  bool IsOpen() const { return FOpen; }
  void Close();
  int Column(const char* Name) const { return fieldIndex(QLatin1String(Name)); }
  QVariant Value(int Row, const char* Name) const { return data(index(Row, Column(Name)), Qt::EditRole); }

 public slots:
  bool select() override;

 private:
  bool FOpen = false;
};

// The navigator bar: Insert, Delete, Post and Refresh on one query. The
// owner says how each is done; the bar only offers them.
class TNavigator : public QWidget {
  Q_OBJECT

 public:
  enum TButton { nbInsert = 1, nbDelete = 2, nbPost = 4, nbRefresh = 8 };
  TNavigator(QWidget* Parent, int Buttons);

  std::function<void()> OnInsert, OnDelete, OnPost, OnRefresh;
  QToolButton* Button(TButton Which) const;

 protected:
  void changeEvent(QEvent* Event) override;

 private:
  void Retranslate();
  QToolButton* FButtons[4] = {};
};

// Whether a grid editor is open on the current cell.
bool GridEditing(const QAbstractItemView* View);
// Moves the contents of an open grid editor into the model.
void CommitGridEditor(QAbstractItemView* View);
