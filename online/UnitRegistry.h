// The registration window: a new account on the game server, confirmed by
// the characters of a captcha picture that the server sends.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <cstdint>
#include <memory>
#include "UnitOnDemand.h"

namespace Ui {
class TFormRegistry;
}

// Draws a country item: the flag at its own size and the code beside it.
class TCountryItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
};

class TFormRegistry : public QDialog {
  Q_OBJECT

 public:
  explicit TFormRegistry(QWidget* Parent = nullptr);
  ~TFormRegistry() override;

  // The id of the captcha now shown.
  int32_t CaptchaId = 0;

  void FormShow();
  void EditLoginChange();
  // False drops the typed character.
  static bool EditLoginKeyPress(QChar Key);
  void CheckBoxShowChange();
  void LoadCountries();
  bool LoadCaptcha();
  bool Register();

  std::unique_ptr<Ui::TFormRegistry> ui;

 public slots:
  // A close with OK happens only when the server accepted the registration.
  void done(int Result) override;

 protected:
  void showEvent(QShowEvent* Event) override;
  void changeEvent(QEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
};

extern TOnDemand<TFormRegistry> FormRegistry;
