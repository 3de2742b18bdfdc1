#include "foundation/base/erreurs_systeme.h"

#include "foundation/base/format.h"

#include <cerrno>
#include <cstring>

namespace orvane {

namespace {

// strerror_r comes in two shapes (GNU: returns the text; POSIX: fills the buffer).
[[maybe_unused]] const char* ResultatStrerror(const char* texte, const char*) { return texte; }
[[maybe_unused]] const char* ResultatStrerror(int resultat, const char* tampon) {
  return resultat == 0 ? tampon : nullptr;
}

bool CodeConnu(int32_t code) {
#if defined(__GLIBC__)
  // glibc answers "Unknown error N" for codes it does not know; that is no message.
  return strerrordesc_np(code) != nullptr;
#else
  return code >= 0;
#endif
}

bool AEnlever(QChar c) {
  return c == u'.' || c.isSpace() || c.category() == QChar::Other_Control;
}

}  // namespace

QString MotifErreurSysteme::Charger() const {
  if (const auto* ressource = std::get_if<const TexteRessource*>(&motif_)) return (*ressource)->Charger();
  return std::get<QString>(motif_);
}

QString TexteSysteme(int32_t code) {
  if (!CodeConnu(code)) return QString();
  char tampon[256] = {};
  // The text in the language of the current messages locale.
  const char* texte = ResultatStrerror(strerror_r(code, tampon, sizeof tampon), tampon);
  if (texte == nullptr) return QString();
  QString resultat = QString::fromLocal8Bit(texte);
  qsizetype fin = resultat.size();
  while (fin > 0 && AEnlever(resultat[fin - 1])) --fin;
  resultat.truncate(fin);
  return resultat;
}

QString TexteErreurSysteme(const MotifErreurSysteme& motif, int32_t code, QStringView complement) {
  const QString texteMotif = motif.Charger();
  return Format(texteMotif, {code, TexteSysteme(code), complement.toString()});
}

QString TexteDerniereErreurSysteme(const MotifErreurSysteme& motif, QStringView complement) {
  const int32_t code = DerniereErreurSysteme();
  return TexteErreurSysteme(motif, code, complement);
}

Exception ExceptionErreurSysteme(const MotifErreurSysteme& motif, int32_t code, QStringView complement) {
  return Exception(TexteErreurSysteme(motif, code, complement));
}

Exception ExceptionDerniereErreurSysteme(const MotifErreurSysteme& motif, QStringView complement) {
  const int32_t code = DerniereErreurSysteme();
  return ExceptionErreurSysteme(motif, code, complement);
}

Exception ExceptionDerniereErreurSysteme(QStringView appel) {
  const int32_t code = DerniereErreurSysteme();
  return ExceptionErreurSysteme(SErreurInterneSysteme, code, appel);
}

int32_t DerniereErreurSysteme() { return errno; }

int32_t CodeErreurAppel(bool resultat) { return resultat ? 0 : DerniereErreurSysteme(); }

}  // namespace orvane
