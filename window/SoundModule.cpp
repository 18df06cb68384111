// The sound output, loaded by the program on its first sound: the sound
// library and the sound server's client library behind it take a good part
// of the program's start when they are loaded with it.
#include <QAudioDevice>
#include <QMediaDevices>
#include <QObject>
#include <QSoundEffect>
#include <QUrl>

namespace {

class TSoundOutput : public QObject {
 public:
  using QObject::QObject;

  void Play(const QString& Path) {
    if (QMediaDevices::audioOutputs().isEmpty()) return;
    if (!FEffect) FEffect = new QSoundEffect(this);
    const QUrl url = QUrl::fromLocalFile(Path);
    if (FEffect->source() != url) FEffect->setSource(url);
    FEffect->play();
  }

 private:
  QSoundEffect* FEffect = nullptr;
};

}  // namespace

// The output is a child of Owner, so that it goes with the window that
// plays, before the application object.
extern "C" Q_DECL_EXPORT QObject* QvCreateSoundOutput(QObject* Owner) { return new TSoundOutput(Owner); }

extern "C" Q_DECL_EXPORT void QvPlaySound(QObject* Output, const QString& Path) {
  static_cast<TSoundOutput*>(Output)->Play(Path);
}
