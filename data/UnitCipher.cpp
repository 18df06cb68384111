/*
 * Turns a plain field into the text the server takes and back. On the way out the bytes are XORed
 * with the configured constant, enciphered with AES-128-CBC, Base64-encoded and the Base64 text
 * reversed; DecipherField undoes these steps in the opposite order. The key and vector are
 * unscrambled from the configuration afresh on every call, and any step that fails makes the call
 * return false.
 */
#include "UnitCipher.h"

#include <openssl/evp.h>

#include <algorithm>
#include <memory>

#include "UnitServerConfig.h"

namespace {

// The deleter lets every early return below free the context without an explicit call.
struct TCipherContextFree {
  void operator()(EVP_CIPHER_CTX* Context) const { EVP_CIPHER_CTX_free(Context); }
};
using TCipherContext = std::unique_ptr<EVP_CIPHER_CTX, TCipherContextFree>;

// The key (first 16 bytes of the key text) and the vector, rebuilt per call.
bool BuildMaterial(const TServerConfig& Config, QByteArray& Key, QByteArray& Vector) {
  // Only the first 16 bytes of the unscrambled key are kept, so a longer key text still works; the
  // vector is not cut, so it must come out exactly 16 bytes or the call fails.
  Key = UnscrambleText(Config.KeyText, Config.ShiftKey).left(16);
  Vector = UnscrambleText(Config.VectorText, Config.ShiftKey);
  return Key.size() == 16 && Vector.size() == 16;
}

// XOR with the same constant twice gives the original byte back, so this one function serves
// before enciphering and after deciphering.
void MixConstant(QByteArray& Bytes, quint8 Constant) {
  for (char& c : Bytes) c = static_cast<char>(static_cast<quint8>(c) ^ Constant);
}

}  // namespace

QByteArray UnscrambleText(const QByteArray& Text, const QByteArray& Key) {
  QByteArray result(Text.size(), '\0');
  for (qsizetype i = 0; i < Text.size(); ++i) {
    // The shift is the key byte minus '0'. A key byte '3' shifts text byte 0x41 to 0x3E, while a
    // key byte below '0' gives a negative shift that raises the byte. An empty key leaves the text
    // unchanged.
    const int shift = Key.isEmpty() ? 0 : static_cast<quint8>(Key[i % Key.size()]) - '0';
    const int code = static_cast<quint8>(Text[i]) - shift;
    // Example: text byte 0x01 with shift 3 gives -2, and the mask turns it into 0xFE.
    result[i] = static_cast<char>(code & 0xFF);  // the mask wraps both ways
  }
  return result;
}

bool EncipherField(const QByteArray& Plain, const TServerConfig& Config, QString& Cipher) {
  QByteArray key, vector;
  if (!BuildMaterial(Config, key, vector)) return false;
  QByteArray mixed = Plain;
  MixConstant(mixed, Config.Constant);

  TCipherContext context(EVP_CIPHER_CTX_new());
  if (!context) return false;
  // PKCS#7 padding adds 1 to 16 bytes, so one extra block always suffices: 5 bytes come out as 16,
  // and 16 bytes come out as 32.
  QByteArray out(mixed.size() + 16, '\0');
  int written = 0, last = 0;
  auto* dst = reinterpret_cast<unsigned char*>(out.data());
  if (EVP_EncryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr,
                         reinterpret_cast<const unsigned char*>(key.constData()),
                         reinterpret_cast<const unsigned char*>(vector.constData())) != 1 ||
      EVP_EncryptUpdate(context.get(), dst, &written, reinterpret_cast<const unsigned char*>(mixed.constData()),
                        static_cast<int>(mixed.size())) != 1 ||
      EVP_EncryptFinal_ex(context.get(), dst + written, &last) != 1)
    return false;
  out.truncate(written + last);

  QByteArray text = out.toBase64();
  // The reversal is applied to the Base64 text, not to the cipher bytes, so DecipherField reverses
  // before decoding.
  std::reverse(text.begin(), text.end());
  Cipher = QString::fromLatin1(text);
  return true;
}

bool DecipherField(const QString& Cipher, const TServerConfig& Config, QByteArray& Plain) {
  // Empty text or text over 4096 characters is refused before any decoding or cipher work.
  if (Cipher.isEmpty() || Cipher.size() > 4096) return false;
  QByteArray text = Cipher.toLatin1();
  std::reverse(text.begin(), text.end());
  // Decoding aborts on any character outside Base64 instead of skipping it, so a damaged field is
  // refused here.
  const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
  // CBC ciphertext is whole 16-byte blocks, so any other length cannot be a field made by
  // EncipherField.
  if (!decoded || decoded.decoded.isEmpty() || decoded.decoded.size() % 16 != 0) return false;

  QByteArray key, vector;
  if (!BuildMaterial(Config, key, vector)) return false;
  TCipherContext context(EVP_CIPHER_CTX_new());
  if (!context) return false;
  QByteArray out(decoded.decoded.size() + 16, '\0');
  int written = 0, last = 0;
  auto* dst = reinterpret_cast<unsigned char*>(out.data());
  if (EVP_DecryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr,
                         reinterpret_cast<const unsigned char*>(key.constData()),
                         reinterpret_cast<const unsigned char*>(vector.constData())) != 1 ||
      EVP_DecryptUpdate(context.get(), dst, &written,
                        reinterpret_cast<const unsigned char*>(decoded.decoded.constData()),
                        static_cast<int>(decoded.decoded.size())) != 1 ||
      EVP_DecryptFinal_ex(context.get(), dst + written, &last) != 1)
    return false;
  out.truncate(written + last);
  MixConstant(out, Config.Constant);
  Plain = out;
  return true;
}
