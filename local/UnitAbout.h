// The about window: title, notice, credits, the version compiled into the
// program and the links to the product's pages.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TFormAbout;
}

class TFormAbout : public QDialog {
  Q_OBJECT

 public:
  explicit TFormAbout(QWidget* Parent = nullptr);
  ~TFormAbout() override;

  void FormShow();
  // The program's version in four numbers, or "Version detection error!".
  static QString GetFileVersion();
  // The same from a version text such as "1.0.0": missing numbers are 0.
  static QString FormatVersion(const QString& Version);
  // The site's page in the interface language.
  static QString SiteAddress(bool English);
  void LabelSiteClick();
  void LabelFacebookClick();
  void BitBtnOkClick();

  std::unique_ptr<Ui::TFormAbout> ui;

 protected:
  void showEvent(QShowEvent* Event) override;
  void changeEvent(QEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
};

extern TFormAbout* FormAbout;
