/*
 * Checks how a system error code becomes a French text and then a full message or exception.
 * TexteSysteme gives the text of the code; the pattern functions fill in the code (argument 0),
 * that text (argument 1) and the caller's complement (argument 2). The variants for the last error
 * read errno themselves, so their tests set it right before the call, before anything else can
 * change it.
 */
#include "foundation/base/erreurs_systeme.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace orvane {
namespace {

// Has no place for argument 2, so the complement given with it does not show.
OV_TEXTE_RESSOURCE(SMotifSansComplement,
                   "Échec de la création d'un événement de synchronisation (CreateEvent, 0x%0:.8x) : %1:s");

// The texts are French whatever the machine's locale, for every code the
// system knows, and end neither in a full stop nor in a blank.
TEST(ErreursSysteme, TextesSystemeEnFrancais) {
  const struct {
    int code;
    const char16_t* attendu;
  } cas[] = {
      {EACCES, u"Permission non accordée"}, {ENOENT, u"Aucun fichier ou dossier de ce nom"},
      {EIO, u"Erreur d'entrée-sortie"},     {EINVAL, u"Argument invalide"},
      {EPERM, u"Opération non permise"},    {ECONNREFUSED, u"Connexion refusée"},
  };
  for (const auto& c : cas) EXPECT_EQ(TexteSysteme(c.code), QString::fromUtf16(c.attendu)) << c.code;
  for (int code = 0; code < 200; ++code) {
    // strerrordesc_np returns the untranslated description, or null for a number the system does
    // not know.
    const char* anglais = strerrordesc_np(code);
    if (anglais == nullptr) continue;
    const QString texte = TexteSysteme(code);
    ASSERT_FALSE(texte.isEmpty()) << code;
    // Comparing by prefix also catches an English text whose ending was trimmed. The text must be
    // non-empty by now, since an empty one is a prefix of anything.
    EXPECT_FALSE(QString::fromUtf8(anglais).startsWith(texte)) << code << " " << anglais;
    const QChar derniere = texte.back();
    EXPECT_FALSE(derniere == u'.' || derniere.isSpace() || derniere.category() == QChar::Other_Control) << code;
  }
}

TEST(ErreursSysteme, CodeInconnuSansTexte) {
  EXPECT_TRUE(TexteSysteme(99999).isEmpty());
  EXPECT_TRUE(TexteSysteme(-1).isEmpty());
  // The whole value is looked up: cut down to its low 16 bits it would be 5, EIO, which has a
  // text.
  EXPECT_TRUE(TexteSysteme(static_cast<int32_t>(0x80070005u)).isEmpty());
}

struct CasTexte {
  const char* nom;
  MotifErreurSysteme motif;
  int32_t code;
  QString complement;
  QString attendu;
};

TEST(ErreursSysteme, TableDesTextes) {
  // Taken from TexteSysteme, so that the table tests how messages are put together and not their
  // wording.
  const QString eio = TexteSysteme(EIO);
  // An unknown code leaves nothing after the colon, and a negative one prints as its 32-bit
  // pattern, so -1 gives FFFFFFFF. 99999 is 0x1869F, padded to eight digits.
  const std::vector<CasTexte> cas = {
      {"code 5 motif standard", SErreurInterneSysteme, 5, u"OpenService"_qs,
       u"Erreur interne (OpenService, 0x00000005) : "_qs + eio},
      {"complement vide", SErreurInterneSysteme, 5, QString(), u"Erreur interne (, 0x00000005) : "_qs + eio},
      {"code inconnu", SErreurInterneSysteme, 99999, u"CreateEvent"_qs,
       u"Erreur interne (CreateEvent, 0x0001869F) : "_qs},
      {"code negatif", SErreurInterneSysteme, static_cast<int32_t>(0x80004002u), u"CoCreateInstance"_qs,
       u"Erreur interne (CoCreateInstance, 0x80004002) : "_qs},
      {"moins un", u"[0x%0:.8x]"_qs, -1, QString(), u"[0xFFFFFFFF]"_qs},
      {"motif sans complement", SMotifSansComplement, 5, u"ignoré"_qs,
       u"Échec de la création d'un événement de synchronisation (CreateEvent, 0x00000005) : "_qs + eio},
      {"motif simple", u"Le descripteur de sécurité n'a pas pu être créé [0x%0:.8x] : %1:s"_qs, 22, QString(),
       u"Le descripteur de sécurité n'a pas pu être créé [0x00000016] : "_qs + TexteSysteme(22)},
  };
  for (const CasTexte& c : cas) {
    EXPECT_EQ(TexteErreurSysteme(c.motif, c.code, c.complement), c.attendu) << c.nom;
    EXPECT_EQ(ExceptionErreurSysteme(c.motif, c.code, c.complement).Message(), c.attendu) << c.nom;
  }
}

// The resource pattern is loaded when the message is built, so a translation
// installed later applies.
QString Traduire(const TexteRessource& texte) {
  // The translated pattern leaves out argument 1, so the system text does not appear.
  if (QString::fromUtf8(texte.identifiant) == u"SErreurInterneSysteme") return u"Internal error (%2:s, 0x%0:.8x)"_qs;
  return QString();
}

TEST(ErreursSysteme, MotifRessourceChargeALUsage) {
  const auto precedent = InstallerCrochetTextesRessources(&Traduire);
  const QString traduit = TexteErreurSysteme(SErreurInterneSysteme, 2, u"OpenFile");
  InstallerCrochetTextesRessources(precedent);
  EXPECT_EQ(traduit, u"Internal error (OpenFile, 0x00000002)"_qs);
}

TEST(ErreursSysteme, DerniereErreur) {
  // Expected texts are built first: errno is set just before each call.
  const QString attenduAcces = u"Erreur interne (OpenService, 0x0000000D) : Permission non accordée"_qs;
  const QString attenduAbsent = u"Erreur interne (OpenService, 0x00000002) : "_qs + TexteSysteme(ENOENT);
  // EACCES is 13, hence the 0x0000000D expected above.
  errno = EACCES;
  EXPECT_EQ(DerniereErreurSysteme(), EACCES);
  errno = EACCES;
  const QString texte = TexteDerniereErreurSysteme(SErreurInterneSysteme, u"OpenService");
  EXPECT_EQ(texte, attenduAcces);
  errno = ENOENT;
  const Exception e = ExceptionDerniereErreurSysteme(u"OpenService");
  EXPECT_STREQ(e.ClassName(), "Exception");
  EXPECT_EQ(e.Message(), attenduAbsent);
  // A pattern of the caller's own: argument 0 in decimal gives 2.
  const QString motif = u"[%0:d] %2:s"_qs;
  errno = ENOENT;
  const Exception propre = ExceptionDerniereErreurSysteme(motif, u"stat");
  EXPECT_EQ(propre.Message(), u"[2] stat"_qs);
}

TEST(ErreursSysteme, ExceptionLeveeParLAppelant) {
  errno = EIO;
  try {
    throw ExceptionDerniereErreurSysteme(u"ReadFile");
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message().startsWith(u"Erreur interne (ReadFile, 0x00000005) : "_qs));
    return;
  }
  FAIL();
}

// On success the answer is 0 even though errno still holds EBADF: a call that succeeds need not
// reset errno.
TEST(ErreursSysteme, CodeErreurAppel) {
  errno = EBADF;
  EXPECT_EQ(CodeErreurAppel(true), 0);
  EXPECT_EQ(CodeErreurAppel(false), EBADF);
}

}  // namespace
}  // namespace orvane
