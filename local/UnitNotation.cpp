/*
 * Fills the notation window's label with the legend, one line per entry: the quoted code, then its
 * translated meaning. The meanings are only marked for translation and are looked up when the
 * label is filled, so a language change refills the legend after retranslating the form's own
 * texts.
 */
#include "UnitNotation.h"

#include "UnitLocalForms.h"
#include "ui_UnitNotation.h"

TOnDemand<TFormNotation> FormNotation;

namespace {
// Code is shown as written. Meaning is a source text in the TFormNotation translation context,
// which tr resolves.
struct TLegendLine {
  const char* Code;
  const char* Meaning;
};
// The other colours follow the white pattern with b, y and r.
constexpr TLegendLine Legend[] = {
    {"Vw", QT_TRANSLATE_NOOP("TFormNotation", "Vexar white")},
    {"Kw", QT_TRANSLATE_NOOP("TFormNotation", "King white")},
    {"Qw", QT_TRANSLATE_NOOP("TFormNotation", "Queen white")},
    {"Rw", QT_TRANSLATE_NOOP("TFormNotation", "Rook white")},
    {"Bw", QT_TRANSLATE_NOOP("TFormNotation", "Bishop white")},
    {"Nw", QT_TRANSLATE_NOOP("TFormNotation", "Knight white")},
    {"Pw", QT_TRANSLATE_NOOP("TFormNotation", "Pawn white")},
    {"x", QT_TRANSLATE_NOOP("TFormNotation", "Capture")},
    {"0-0-0", QT_TRANSLATE_NOOP("TFormNotation", "Left Castling")},
    {"0-0", QT_TRANSLATE_NOOP("TFormNotation", "Right Castling")},
    {"-", QT_TRANSLATE_NOOP("TFormNotation", "No player")},
};
}  // namespace

TFormNotation::TFormNotation(QWidget* Parent) : QDialog(Parent), ui(std::make_unique<Ui::TFormNotation>()) {
  ui->setupUi(this);
  SetupDialogFrame(this);
  InstallEscapeClose(this);
  connect(ui->BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
  FillLegend();
}

TFormNotation::~TFormNotation() = default;

void TFormNotation::FillLegend() {
  QStringList lines;
  for (const TLegendLine& line : Legend)
    lines << QStringLiteral("\"%1\" %2").arg(QLatin1String(line.Code), tr(line.Meaning));
  ui->LabelNotation->setText(lines.join(QLatin1Char('\n')));
}

void TFormNotation::changeEvent(QEvent* Event) {
  if (Event->type() == QEvent::LanguageChange) {
    ui->retranslateUi(this);
    FillLegend();
  }
  QDialog::changeEvent(Event);
}
