// The settings window: the dialog in which the player changes the display and
// behaviour settings, and the holder of those settings for the whole program
// (every reader asks its accessors). Also the move sound and the settings file.
#pragma once

#include <QDialog>
#include <QSettings>
#include <QToolButton>
#include <functional>
#include <memory>

#include "UnitType.h"

namespace Ui {
class TFormSettings;
}

// A flat button that shows its colour in a 16-pixel square and lets the player
// pick another one.
class TColorButton : public QToolButton {
  Q_OBJECT

 public:
  explicit TColorButton(QWidget* Parent = nullptr);
  TColorValue Color() const { return FColor; }
  void SetColor(TColorValue Value);

 signals:
  void ColorChanged();

 private:
  void ChooseColor();
  TColorValue FColor = 0;
};

// The settings file beside the executable: one section "Quorvalint" with the
// reading rules of each kind of value. Other sections stay as they are.
class TSettingsFile {
 public:
  explicit TSettingsFile(const QString& FileName);
  ~TSettingsFile();

  // Missing or empty values give the default; integers that are not whole
  // numbers too; Booleans are true when the first character is "1"; a colour
  // that is neither a name nor a number gives the default.
  int ReadInteger(const QString& Key, int Default) const;
  bool ReadBool(const QString& Key, bool Default) const;
  QString ReadString(const QString& Key, const QString& Default) const;
  TColorValue ReadColor(const QString& Key, TColorValue Default) const;
  bool HasKey(const QString& Key) const;

  void WriteInteger(const QString& Key, int Value);
  void WriteBool(const QString& Key, bool Value);
  void WriteString(const QString& Key, const QString& Value);
  void WriteColor(const QString& Key, TColorValue Value);
  void DeleteKey(const QString& Key);
  // Writes the file out; false when it cannot be written.
  bool Flush();

 private:
  QString Raw(const QString& Key) const;
  std::unique_ptr<QSettings> FIni;
};

class TFormSettings : public QDialog {
  Q_OBJECT

 public:
  explicit TFormSettings(QWidget* Parent = nullptr);
  ~TFormSettings() override;

  TColorValue GetSelectColor() const;
  void SetSelectColor(TColorValue Value);
  TColorValue GetAllowedColor() const;
  void SetAllowedColor(TColorValue Value);
  TColorValue GetBackgroundColor() const;
  void SetBackgroundColor(TColorValue Value);
  bool GetMove() const;
  void SetMove(bool Value);
  bool GetPreview() const;
  void SetPreview(bool Value);
  bool GetFreeze() const;
  void SetFreeze(bool Value);
  bool GetMark() const;
  void SetMark(bool Value);
  bool GetHint() const;
  void SetHint(bool Value);
  bool GetSavePassword() const;
  void SetSavePassword(bool Value);
  bool GetSound() const;
  void SetSound(bool Value);
  bool GetEnglish() const;
  void SetEnglish(bool Value);

  // Plays a sound file asynchronously when sounds are on; a name without a
  // folder is looked up beside the executable. A missing file or no audio
  // device plays nothing.
  void PlaySound(const QString& FileName);
  // Tests hear what would be played: while a player is set, PlaySound hands
  // it the file's path instead of the audio device.
  using TSoundPlayer = std::function<void(const QString& Path)>;
  static void SetSoundPlayer(TSoundPlayer Player);

  void ColorButtonLightSelectColorChanged();
  void CheckBoxMoveChange();
  void CheckBoxEnglishChange();
  void BitBtnOkClick();

 protected:
  void changeEvent(QEvent* Event) override;
  // The window has no key handling of its own: Esc does not close it.
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  std::unique_ptr<Ui::TFormSettings> ui;
  // The sound output from its module, made on the first sound played.
  QObject* FSound = nullptr;
};

extern TFormSettings* FormSettings;
