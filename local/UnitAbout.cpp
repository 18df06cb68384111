/*
 * Shows the about dialog. Every show writes "v. " and the formatted version into the version
 * label. The two link labels are plain labels: the dialog filters their events and turns a
 * left-button release into opening a page in the browser. On a language change the texts are
 * retranslated, but the version label keeps its value.
 */
#include "UnitAbout.h"

#include <QMouseEvent>

#include "UnitLocalForms.h"
#include "UnitSettings.h"
#include "ui_UnitAbout.h"

#ifndef QV_VERSION
#define QV_VERSION ""
#endif

TFormAbout* FormAbout = nullptr;

namespace {
constexpr const char* SiteBase = "https://quorvalint.example/";
constexpr const char* ProductPage = "https://social.example/quorvalint";
}  // namespace

TFormAbout::TFormAbout(QWidget* Parent) : QDialog(Parent), ui(std::make_unique<Ui::TFormAbout>()) {
  ui->setupUi(this);
  SetupDialogFrame(this);
  InstallEscapeClose(this);
  // Without these filters, clicks on the two labels would never reach eventFilter.
  ui->LabelSite->installEventFilter(this);
  ui->LabelFacebook->installEventFilter(this);
  connect(ui->BitBtnOk, &QPushButton::clicked, this, &TFormAbout::BitBtnOkClick);
}

TFormAbout::~TFormAbout() = default;

void TFormAbout::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  FormShow();
}

void TFormAbout::FormShow() { ui->LabelVersion->setText(QStringLiteral("v. ") + GetFileVersion()); }

QString TFormAbout::GetFileVersion() { return FormatVersion(QStringLiteral(QV_VERSION)); }

QString TFormAbout::FormatVersion(const QString& Version) {
  const QString failure = QStringLiteral("Version detection error!");
  const QStringList parts = Version.split(QLatin1Char('.'));
  if (Version.isEmpty() || parts.size() > 4) return failure;
  QStringList numbers;
  for (const QString& part : parts) {
    bool ok = false;
    const uint value = part.toUInt(&ok);
    if (!ok || value > 0xFFFF) return failure;
    numbers << QString::number(value);
  }
  while (numbers.size() < 4) numbers << QStringLiteral("0");
  return numbers.join(QLatin1Char('.'));
}

QString TFormAbout::SiteAddress(bool English) {
  // The English page sits one folder deeper than the default page, under "english/".
  return QLatin1String(SiteBase) + (English ? QStringLiteral("english/") : QString()) + QStringLiteral("index.html");
}

void TFormAbout::LabelSiteClick() { OpenInBrowser(QUrl(SiteAddress(FormSettings->GetEnglish()))); }

void TFormAbout::LabelFacebookClick() { OpenInBrowser(QUrl(QLatin1String(ProductPage))); }

void TFormAbout::BitBtnOkClick() { accept(); }

bool TFormAbout::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton) {
    if (Watched == ui->LabelSite) LabelSiteClick();
    if (Watched == ui->LabelFacebook) LabelFacebookClick();
  }
  // The event is not consumed: the base filter still runs after the click is handled.
  return QDialog::eventFilter(Watched, Event);
}

void TFormAbout::changeEvent(QEvent* Event) {
  if (Event->type() == QEvent::LanguageChange) {
    // retranslateUi would put back the designer text of the label, so the version set by FormShow
    // is saved and then restored.
    const QString version = ui->LabelVersion->text();
    ui->retranslateUi(this);
    ui->LabelVersion->setText(version);
  }
  QDialog::changeEvent(Event);
}
