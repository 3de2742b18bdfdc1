/*
 * Checks how texts are written to and read from files, memory streams and resources together with
 * their encoding. A byte order mark at the start of the data chooses the encoding, and the default
 * passed by the caller serves only when there is none. The counts returned are in bytes and
 * include the mark. The tests also fix who owns an encoding: the standard ones are shared and must
 * stay alive, while created ones belong to whoever holds them.
 */
#include "foundation/text/flux_texte.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace orvane {
namespace {

// Takes integers so that bytes above 127 can be written as 0xEF in a braced list, where a signed
// char would be a narrowing conversion.
QByteArray OctetsFluxTexte(std::initializer_list<int> valeurs) {
  QByteArray b;
  for (int v : valeurs) b.append(static_cast<char>(v));
  return b;
}

// Googletest builds a new fixture for each test, so each one gets its own temporary directory,
// deleted with its files when the fixture is destroyed.
class FluxTexte : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dossier_.isValid()); }

  QString Chemin(const QString& nom) const { return dossier_.filePath(nom); }

  // Reads through a plain QFile, so the bytes are checked without relying on the class under test.
  // The check is an EXPECT because ASSERT cannot be used in a function that returns a value.
  QByteArray LireOctets(const QString& chemin) const {
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  }

  void EcrireOctets(const QString& chemin, const QByteArray& octets) const {
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(octets), octets.size());
  }

 private:
  QTemporaryDir dossier_;
};

TEST_F(FluxTexte, EcrireEtRelireAvecMarque) {
  struct Cas {
    const char* nom;
    const TEncodage* encodage;
    QByteArray debut;  // the first bytes of the file
  };
  const std::vector<Cas> cas = {
      {"utf8", TEncodage::UTF8(), OctetsFluxTexte({0xEF, 0xBB, 0xBF, 'L'})},
      {"utf16le", TEncodage::Unicode(), OctetsFluxTexte({0xFF, 0xFE, 'L', 0})},
      {"utf16be", TEncodage::BigEndianUnicode(), OctetsFluxTexte({0xFE, 0xFF, 0, 'L'})},
  };
  // The accents, the surrogate pair and the CR LF must all survive the round trip; the line ending
  // in particular must not be translated.
  const QString texte = u"L'élève écrit « 😀 »\r\nfin"_qs;
  for (const Cas& c : cas) {
    const QString chemin = Chemin(QString::fromLatin1(c.nom));
    int32_t ecrits = 0;
    {
      // The inner scope destroys the stream before the bytes are read back through another handle.
      TFichierTexte f(chemin, QIODevice::ReadWrite | QIODevice::Truncate);
      ecrits = f.EcrireContenu(texte, c.encodage);
    }
    const QByteArray octets = LireOctets(chemin);
    EXPECT_EQ(ecrits, octets.size()) << c.nom;
    EXPECT_EQ(octets, c.encodage->GetPreamble() + c.encodage->GetBytes(texte)) << c.nom;
    EXPECT_TRUE(octets.startsWith(c.debut)) << c.nom;
    // The mark decides, whatever the default.
    for (const TEncodage* parDefaut : {TEncodage::ANSI(), TEncodage::UTF8(), TEncodage::ASCII()}) {
      TFichierTexte f(chemin, QIODevice::ReadOnly);
      QString relu;
      EXPECT_EQ(f.LireContenu(relu, parDefaut), octets.size()) << c.nom;
      EXPECT_EQ(relu, texte) << c.nom;
    }
  }
}

TEST_F(FluxTexte, SansMarqueLeDefautDecide) {
  const QString chemin = Chemin(u"ansi.txt"_qs);
  // In the ANSI encoding expected here 0xE9 is é and 0x80 is €. Read as UTF-8, both are malformed
  // and each becomes one U+FFFD. The reads share one stream, so each of them has to start again
  // from the beginning.
  EcrireOctets(chemin, OctetsFluxTexte({'c', 'a', 'f', 0xE9, ' ', 0x80}));
  TFichierTexte f(chemin, QIODevice::ReadOnly);
  QString texte;
  EXPECT_EQ(f.LireContenu(texte, TEncodage::ANSI()), 6);
  EXPECT_EQ(texte, u"café €"_qs);
  EXPECT_EQ(f.LireContenu(texte, TEncodage::UTF8()), 6);
  EXPECT_EQ(texte, u"caf\uFFFD \uFFFD"_qs);

  // An encoding of the caller's own is used and left to the caller.
  std::unique_ptr<TEncodage> latin9(TEncodage::Creer(u"ISO-8859-15"_qs));
  EXPECT_EQ(f.LireContenu(texte, latin9.get()), 6);
  EXPECT_EQ(texte, u"café \u0080"_qs);
  // Using the encoding after the read shows that the read did not free it; the unique_ptr remains
  // its only owner.
  EXPECT_EQ(latin9->GetBytes(u"€"), OctetsFluxTexte({0xA4}));
}

TEST_F(FluxTexte, TexteVide) {
  const QString chemin = Chemin(u"vide.txt"_qs);
  EcrireOctets(chemin, "un ancien contenu bien plus long");
  {
    // The file is opened without Truncate, so it is the write of an empty text that must remove
    // the old content. It writes no mark either, hence 0 bytes.
    TFichierTexte f(chemin, QIODevice::ReadWrite);
    EXPECT_EQ(f.EcrireContenu(QString(), TEncodage::UTF8()), 0);
  }
  EXPECT_EQ(LireOctets(chemin), QByteArray());
  TFichierTexte f(chemin, QIODevice::ReadOnly);
  // A text that is not empty beforehand shows that reading an empty file clears it.
  QString texte = u"ancien"_qs;
  EXPECT_EQ(f.LireContenu(texte, TEncodage::UTF8()), 0);
  EXPECT_TRUE(texte.isEmpty());
}

TEST_F(FluxTexte, ReecritureTronque) {
  const QString chemin = Chemin(u"court.txt"_qs);
  EcrireOctets(chemin, QByteArray(100, 'x'));
  TFichierTexte f(chemin, QIODevice::ReadWrite);
  EXPECT_EQ(f.EcrireContenu(u"ab"_qs, TEncodage::ANSI()), 2);
  // The stream is still open here, so the two bytes must already have reached the file, with the
  // other 98 cut off. The read below then has to go back to the start, since the write left the
  // position behind the text.
  EXPECT_EQ(LireOctets(chemin), QByteArray("ab"));
  QString texte;
  EXPECT_EQ(f.LireContenu(texte, TEncodage::ANSI()), 2);
  EXPECT_EQ(texte, u"ab"_qs);
}

TEST_F(FluxTexte, OuvertureImpossible) {
  const QString absent = Chemin(u"absent.txt"_qs);
  try {
    TFichierTexte f(absent, QIODevice::ReadOnly);
    ADD_FAILURE();
  } catch (const EFOpenError& e) {
    EXPECT_TRUE(e.Message().startsWith(u"Impossible d'ouvrir le fichier \""_qs + absent + u"\". "_qs)) << e.what();
  }
  const QString sansDossier = Chemin(u"pas/de/dossier.txt"_qs);
  try {
    // The parent directories do not exist, so the file cannot be created. Opening for writing with
    // Truncate reports EFCreateError, where the read-only opening above reports EFOpenError.
    TFichierTexte f(sansDossier, QIODevice::WriteOnly | QIODevice::Truncate);
    ADD_FAILURE();
  } catch (const EFCreateError& e) {
    EXPECT_TRUE(e.Message().startsWith(u"Impossible de créer le fichier \""_qs + sansDossier + u"\". "_qs)) << e.what();
  }
  // Writing into a file open for reading only.
  const QString chemin = Chemin(u"lecture.txt"_qs);
  EcrireOctets(chemin, "abc");
  TFichierTexte f(chemin, QIODevice::ReadOnly);
  EXPECT_THROW(f.EcrireContenu(u"x"_qs, TEncodage::UTF8()), EWriteError);
  // The stream is still read-only, yet a null encoding gives EArgumentException and not
  // EWriteError: the argument is checked before anything is written.
  EXPECT_THROW(f.EcrireContenu(u"x"_qs, nullptr), EArgumentException);
}

TEST(DetecterEncodage, Marques) {
  struct Cas {
    const char* nom;
    QByteArray octets;
    const TEncodage* attendu;
    int32_t longueur;
  };
  const TEncodage* defaut = TEncodage::ANSI();
  // The length is that of the mark to skip, and 0 means that the default was taken. FF FE 00 00 is
  // also the UTF-32 little endian mark, but here it counts as the two-byte UTF-16 mark followed by
  // a NUL character.
  const std::vector<Cas> cas = {
      {"utf8", OctetsFluxTexte({0xEF, 0xBB, 0xBF, 'a'}), TEncodage::UTF8(), 3},
      {"utf8 seule", OctetsFluxTexte({0xEF, 0xBB, 0xBF}), TEncodage::UTF8(), 3},
      {"utf16le", OctetsFluxTexte({0xFF, 0xFE, 'a', 0}), TEncodage::Unicode(), 2},
      {"utf16be", OctetsFluxTexte({0xFE, 0xFF, 0, 'a'}), TEncodage::BigEndianUnicode(), 2},
      {"utf32le lu comme utf16le", OctetsFluxTexte({0xFF, 0xFE, 0, 0}), TEncodage::Unicode(), 2},
      {"marque incomplete", OctetsFluxTexte({0xEF, 0xBB, 'a'}), defaut, 0},
      {"sans marque", QByteArray("abc"), defaut, 0},
      {"vide", QByteArray(), defaut, 0},
  };
  for (const Cas& c : cas) {
    // Starts from an encoding other than the default, so the cases without a mark pass only if the
    // function really assigns its output.
    const TEncodage* e = TEncodage::UTF8();
    EXPECT_EQ(DetecterEncodage(c.octets, e, defaut), c.longueur) << c.nom;
    EXPECT_EQ(e, c.attendu) << c.nom;
  }
}

TEST(LibererEncodage, SeulementCeuxQuiNeSontPasPartages) {
  // The pointer is set to null whether or not the object was destroyed, so a caller cannot go on
  // using a released encoding. A null pointer is accepted and stays null.
  const TEncodage* standard = TEncodage::UTF8();
  LibererEncodage(standard);
  EXPECT_EQ(standard, nullptr);
  EXPECT_EQ(TEncodage::UTF8()->GetBytes(u"a"), QByteArray("a"));  // still alive
  const TEncodage* cree = TEncodage::Creer(u"ISO-8859-15"_qs);
  LibererEncodage(cree);  // freed: the leak checker would tell otherwise
  EXPECT_EQ(cree, nullptr);
  const TEncodage* aucun = nullptr;
  LibererEncodage(aucun);
  EXPECT_EQ(aucun, nullptr);
}

TEST(LireTexteFlux, EncodageDetecteEtPrecedent) {
  TFluxMemoireTexte flux(OctetsFluxTexte({0xFE, 0xFF, 0, 'a', 0, 0xE9}));
  flux.seek(3);  // reading starts from the beginning whatever the position
  QString texte;
  const TEncodage* detecte = TEncodage::Creer(u"ISO-8859-15"_qs);  // released by the read
  EXPECT_EQ(LireTexteFlux(flux, texte, TEncodage::UTF8(), detecte), 6);
  EXPECT_EQ(texte, u"aé"_qs);
  EXPECT_EQ(detecte, TEncodage::BigEndianUnicode());
  // The stream has a mark that would decide by itself, but a null default is refused all the same.
  EXPECT_THROW(LireTexteFlux(flux, texte, nullptr, detecte), EArgumentException);
}

TEST(FluxMemoireTexte, LireEtEcrire) {
  TFluxMemoireTexte vide;
  QString texte = u"x"_qs;
  EXPECT_EQ(vide.LireContenu(texte, TEncodage::UTF8()), 0);
  EXPECT_TRUE(texte.isEmpty());

  // A formatter writes into it, then the whole text is read back.
  TFluxMemoireTexte flux;
  // The text has 8 characters and 9 bytes, because é takes two in UTF-8. After the write the
  // position is at the end, so the read has to start over from the first byte.
  const QByteArray ecrits = TEncodage::UTF8()->GetBytes(u"<a>é</a>");
  ASSERT_EQ(flux.write(ecrits), ecrits.size());
  EXPECT_EQ(flux.LireContenu(texte, TEncodage::UTF8()), ecrits.size());
  EXPECT_EQ(texte, u"<a>é</a>"_qs);

  // After the mark FF FE, the bytes AC 20 are U+20AC in little endian order. The count of 4
  // includes the mark, and the ANSI default is not used.
  TFluxMemoireTexte initial(OctetsFluxTexte({0xFF, 0xFE, 0xAC, 0x20}));
  EXPECT_EQ(initial.LireContenu(texte, TEncodage::ANSI()), 4);
  EXPECT_EQ(texte, u"€"_qs);
}

TEST(RessourceTexte, Lire) {
  QString texte = u"x"_qs;
  TRessourceTexte vide(u"vide.txt"_qs, u"essais"_qs);
  EXPECT_EQ(vide.LireContenu(texte, TEncodage::UTF8()), 0);
  EXPECT_TRUE(texte.isEmpty());

  TRessourceTexte accueil(u"accueil.txt"_qs, u"essais"_qs);
  // The text has 20 characters and takes 24 bytes in UTF-8: à and é need two each and the curly
  // apostrophe three. The other 3 bytes are the mark, which is why the ANSI default does no harm.
  EXPECT_EQ(accueil.LireContenu(texte, TEncodage::ANSI()), 27);
  EXPECT_EQ(texte, u"Bienvenue à l’école\n"_qs);

  TRessourceTexte ansi(u"ansi.txt"_qs, u"essais"_qs);
  // 12 bytes for 12 characters: one byte each, without a mark, so here the default decides.
  EXPECT_EQ(ansi.LireContenu(texte, TEncodage::ANSI()), 12);
  EXPECT_EQ(texte, u"Café crème €"_qs);

  // A missing resource is reported by the constructor, before any read. An empty name fails in the
  // same way and leaves two blanks in a row in the message.
  for (const QString& nom : {u"absente.txt"_qs, QString()}) {
    try {
      TRessourceTexte r(nom, u"essais"_qs);
      ADD_FAILURE() << nom.toStdString();
    } catch (const EResNotFound& e) {
      EXPECT_EQ(e.Message(), u"Ressource "_qs + nom + u" introuvable"_qs);
    }
  }
}

}  // namespace
}  // namespace orvane
