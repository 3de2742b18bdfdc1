/*
 * Tests the text formatter in two ways: what it writes, and how the conversions it inherits read
 * typed values back. For writing, the indented formatter prints one line per value on a memory
 * stream and the tests compare the whole text. For reading, a small subclass keeps each written
 * token in a list and hands it back in order, because the plain-text formatter itself yields no
 * token. Dates are written as local time with an offset, so the expected texts depend on the time
 * zone of the process, and some fixtures change process-wide settings that they must put back.
 */
#include "serialisation/formatters/formateur_texte.h"

#include "foundation/base/classe_finalisable.h"
#include "foundation/base/locale_courante.h"
#include "foundation/values/date_time.h"
#include "serialisation/formatters/tests/types_essai.h"
#include "testing/exceptions_essai.h"
#include "testing/formateur_binaire_essai.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QStringList>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <limits>
#include <vector>

namespace orvane::test {
namespace {

const QString kEcriture = u"Erreur d'écriture dans le flux"_qs;
const QString kLecture = u"Erreur de lecture du flux"_qs;
constexpr TGUID kGuidIFormatter = TGUID::Parse("{C69B3581-A8CD-40B4-A22A-2E1B4DFB30B3}");

// A text formatter that keeps its tokens and gives them back in order, so
// that the reading conversions of the base can be driven.
class TFormateurJetons : public TCustomFormateurTexte {
 public:
  // The header is handed to the base, which decides when to write it. This class adds no line end
  // or indentation of its own, so the stream shows exactly what the base writes.
  explicit TFormateurJetons(TFluxMemoireTexte* flux, const QString& entete = QString())
      : TCustomFormateurTexte(QStringConverter::Utf8, flux, false, entete) {}

  // The base still gets the token, so the stream receives its bytes as usual; the list only adds a
  // copy that LireTexte can return. Without the call to the base, the tests that compare the
  // stream would find it empty.
  void EcrireTexte(const QString& jeton) override {
    TCustomFormateurTexte::EcrireTexte(jeton);
    jetons << jeton;
  }
  // Past the last token the result is an empty text, not an error, so a typed read then fails in
  // its own conversion. The index only moves forward: a token is given once.
  QString LireTexte() override { return lus < jetons.size() ? jetons.at(lus++) : QString(); }
  // Elements leave no trace in the list or the stream, so the tokens are the values alone.
  void OuvrirElementEcriture(const QString&) override {}
  void OuvrirElementLecture(const QString&) override {}
  void FermerElementEcriture() override {}
  void FermerElementLecture() override {}

  QStringList jetons;
  qsizetype lus = 0;
};

// The bytes of the stream as text.
QString Texte(const TFluxMemoireTexte& flux) { return QString::fromUtf8(flux.data()); }

// One value written inside one open element of the indented formatter.
QString LigneIndentee(const std::function<void(IFormatter*)>& ecrire) {
  TFluxMemoireTexte flux;
  {
    // The inner block drops the formatter before the text is read, and before the stream it points
    // to goes away.
    IPtr<IFormatter> f = Creer<TFormateurTexte>(QStringConverter::Utf8, &flux, false, QString(), u"  "_qs);
    // The element is left open, since closing one prints nothing in this layout. For
    // EcrireDouble(0.5) the stream holds "E\r\n  0.5\r\n" and the function returns "  0.5\r\n".
    f->OuvrirElementEcriture(u"E"_qs);
    ecrire(f.get());
  }
  return Texte(flux).mid(3);  // after "E\r\n"
}

// Builds a date-time as a number of days: the whole part is the day and the fraction the time, so
// 12:00 adds 0.5. It carries no zone; the formatter takes it as local time.
double Local(int annee, int mois, int jour, int heure, int minute, int seconde, int ms) {
  return EncodeDate(annee, mois, jour) + EncodeTime(heure, minute, seconde, ms);
}

// ---- Text forms

struct CasJeton {
  const char* nom;
  std::function<void(IFormatter*)> ecrire;
  QString ligne;  // without the indentation and the CR LF
};

// The date rows expect +01:00 in January and +02:00 in July, so the process must run in a zone
// with the offsets of Paris. A date-time of zero, or one as close to it as 1e-13, is written as a
// bare "0" without date or offset.
TEST(FormateurTexte, FormesTextuelles) {
  // Reals keep 15 significant digits: 123456789.123456789 has nine digits before the point, so six
  // remain after it. A Single is widened to Double first, which shows 0.1f as 0.100000001490116.
  // 100000 stays plain while 1e15 switches to an exponent with no plus sign. Bytes become base64:
  // 00 FF 10 gives AP8Q.
  const std::vector<CasJeton> cas = {
      {"Booleen vrai", [](IFormatter* f) { f->EcrireBooleen(true); }, u"true"_qs},
      {"Booleen faux", [](IFormatter* f) { f->EcrireBooleen(false); }, u"false"_qs},
      {"ShortInt", [](IFormatter* f) { f->EcrireShortInt(-128); }, u"-128"_qs},
      {"SmallInt", [](IFormatter* f) { f->EcrireSmallInt(-32768); }, u"-32768"_qs},
      {"Integer -5", [](IFormatter* f) { f->EcrireInteger(-5); }, u"-5"_qs},
      {"Entier", [](IFormatter* f) { f->EcrireEntier(12); }, u"12"_qs},
      {"Int64 minimal", [](IFormatter* f) { f->EcrireInt64(INT64_MIN); }, u"-9223372036854775808"_qs},
      {"Byte", [](IFormatter* f) { f->EcrireByte(255); }, u"255"_qs},
      {"Word", [](IFormatter* f) { f->EcrireWord(65535); }, u"65535"_qs},
      {"Cardinal", [](IFormatter* f) { f->EcrireCardinal(4294967295u); }, u"4294967295"_qs},
      {"UInt64 maximal", [](IFormatter* f) { f->EcrireUInt64(UINT64_MAX); }, u"18446744073709551615"_qs},
      {"Single comme le Double de sa valeur", [](IFormatter* f) { f->EcrireSingle(0.1f); }, u"0.100000001490116"_qs},
      {"Double 0.5", [](IFormatter* f) { f->EcrireDouble(0.5); }, u"0.5"_qs},
      {"Double 15 chiffres", [](IFormatter* f) { f->EcrireDouble(123456789.123456789); }, u"123456789.123457"_qs},
      {"Double negatif", [](IFormatter* f) { f->EcrireDouble(-2.25); }, u"-2.25"_qs},
      {"Double grand", [](IFormatter* f) { f->EcrireDouble(1e20); }, u"1E20"_qs},
      {"Double petit", [](IFormatter* f) { f->EcrireDouble(1.5e-7); }, u"1.5E-7"_qs},
      {"Double 1E15", [](IFormatter* f) { f->EcrireDouble(1e15); }, u"1E15"_qs},
      {"Double entier", [](IFormatter* f) { f->EcrireDouble(100000); }, u"100000"_qs},
      {"Double infini", [](IFormatter* f) { f->EcrireDouble(-std::numeric_limits<double>::infinity()); }, u"-INF"_qs},
      {"DateHeure nulle", [](IFormatter* f) { f->EcrireDateHeure(0); }, u"0"_qs},
      {"DateHeure presque nulle", [](IFormatter* f) { f->EcrireDateHeure(1e-13); }, u"0"_qs},
      {"DateHeure en hiver", [](IFormatter* f) { f->EcrireDateHeure(Local(2024, 1, 15, 10, 30, 0, 250)); },
       u"2024-01-15T10:30:00.250+01:00"_qs},
      {"DateHeure en ete", [](IFormatter* f) { f->EcrireDateHeure(Local(2024, 7, 1, 0, 0, 5, 7)); },
       u"2024-07-01T00:00:05.007+02:00"_qs},
      {"Caractere", [](IFormatter* f) { f->EcrireCaractere(QChar(0xE9)); }, u"é"_qs},
      {"Chaine", [](IFormatter* f) { f->EcrireChaine(u"a <b> & c"_qs); }, u"a <b> & c"_qs},
      {"Chaine vide: la ligne reste", [](IFormatter* f) { f->EcrireChaine(QString()); }, QString()},
      {"GUID", [](IFormatter* f) { f->EcrireGUID(kGuidIFormatter); }, u"{C69B3581-A8CD-40B4-A22A-2E1B4DFB30B3}"_qs},
      {"Octets", [](IFormatter* f) { f->EcrireOctets(QByteArray("\x00\xFF\x10", 3)); }, u"AP8Q"_qs},
      {"Octets vides", [](IFormatter* f) { f->EcrireOctets({}); }, QString()},
      {"Brut", [](IFormatter* f) { f->EcrireBrut("abc", 3); }, u"YWJj"_qs},
      {"Classe nil", [](IFormatter* f) { f->EcrireClasse(nullptr); }, u"NomMetaInfo\r\n    NIL"_qs},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // The two leading spaces are added to the first line only, which is why the row for the nil
    // class carries the four spaces of its second line itself. An empty value gives "  \r\n".
    EXPECT_EQ(LigneIndentee(c.ecrire), u"  "_qs + c.ligne + u"\r\n"_qs);
  }
}

// Base64 breaks its lines after 76 characters, never at the end.
TEST(FormateurTexte, LignesBase64De76Caracteres) {
  struct Cas {
    const char* nom;
    qsizetype octets;
    QList<qsizetype> lignes;
  };
  // Three bytes make four characters, so 57 bytes fill one line of 76. 60 bytes give 80
  // characters, split into 76 and 4. 115 bytes need 39 groups, the last one padded, so 156
  // characters: 76, 76 and 4.
  const std::vector<Cas> cas = {
      {"57 octets: une ligne pleine", 57, {76}},
      {"60 octets: 76 puis 4", 60, {76, 4}},
      {"114 octets: deux lignes pleines", 114, {76, 76}},
      {"115 octets", 115, {76, 76, 4}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    QByteArray octets(c.octets, Qt::Uninitialized);
    // The cast keeps the low eight bits. As 7 is odd, the 256 byte values appear once each before
    // repeating, so a lost or swapped byte would show in the final comparison.
    for (qsizetype i = 0; i < octets.size(); ++i) octets[i] = static_cast<char>(i * 7);
    TFluxMemoireTexte flux;
    auto* jetons = Creer<TFormateurJetons>(&flux);
    IPtr<IFormatter> f = jetons;
    f->EcrireOctets(octets);
    const QString texte = Texte(flux);
    QList<qsizetype> longueurs;
    // A line break after the last line would add an entry of length 0 and fail the comparison,
    // which is how the rows of 57 and 114 bytes check the end of the text.
    for (const QString& ligne : texte.split(u"\r\n"_qs)) longueurs << ligne.size();
    EXPECT_EQ(longueurs, c.lignes);
    // The base64 text comes back with its line breaks inside, and decoding has to give the same
    // bytes despite them.
    EXPECT_EQ(f->LireOctets(), octets);
  }
}

// ---- Doubles whatever the regional settings

class ReglagesRegionaux : public testing::TestWithParam<const char*> {
 protected:
  // The locale is a setting of the whole process, so TearDown must put one back for the tests that
  // follow. It sets French of France, not whatever was in force before.
  void SetUp() override { DefinirLocaleCourante(QLocale(QString::fromLatin1(GetParam()))); }
  void TearDown() override { DefinirLocaleCourante(QLocale(QLocale::French, QLocale::France)); }
};

TEST_P(ReglagesRegionaux, LePointDecimalEtAucunSeparateurDeMilliers) {
  // Makes sure the change reached the default QLocale; otherwise the rows could all run under one
  // locale and prove nothing.
  ASSERT_EQ(QLocale().name(), QString::fromLatin1(GetParam()));
  EXPECT_EQ(LigneIndentee([](IFormatter* f) { f->EcrireDouble(0.5); }), u"  0.5\r\n"_qs);
  // Grouping would show here: by the rules of de_DE this number reads -1.234.567,25.
  EXPECT_EQ(LigneIndentee([](IFormatter* f) { f->EcrireDouble(-1234567.25); }), u"  -1234567.25\r\n"_qs);
  EXPECT_EQ(LigneIndentee([](IFormatter* f) { f->EcrireInteger(-1234567); }), u"  -1234567\r\n"_qs);

  // Both values are exact in binary and fit in 15 digits, so strict equality holds after the round
  // trip. The point must be read as the decimal mark even where the locale uses a comma.
  TFluxMemoireTexte flux;
  IPtr<IFormatter> f = Creer<TFormateurJetons>(&flux);
  f->EcrireDouble(1234.5);
  f->EcrireSingle(0.75f);
  EXPECT_EQ(f->LireDouble(), 1234.5);
  EXPECT_EQ(f->LireSingle(), 0.75f);
}

// The list mixes decimal commas (fr_FR, de_DE), decimal points (en_US, hi_IN) and ar_EG, whose own
// digits and separators must not reach the text.
INSTANTIATE_TEST_SUITE_P(Langues, ReglagesRegionaux, testing::Values("fr_FR", "de_DE", "en_US", "ar_EG", "hi_IN"));

// ---- The indented layout and the header

TEST(FormateurTexte, ElementsImbriquesEtEntete) {
  TFluxMemoireTexte flux;
  {
    // Children sit one tab deeper than the name of their element. A and B open two levels and each
    // closing takes one away, so "true" returns to one tab and "fin" to none.
    IPtr<IFormatter> f = Creer<TFormateurTexte>(QStringConverter::Utf8, &flux, false, u"# vidage\r\n"_qs, u"\t"_qs);
    f->OuvrirElementEcriture(u"A"_qs);
    f->EcrireInteger(1);
    f->OuvrirElementEcriture(u"B"_qs);
    // An empty value still gets its line, here two tabs and CR LF, so a reader of the text can see
    // that a value was written.
    f->EcrireChaine(QString());
    f->FermerElementEcriture();
    f->EcrireBooleen(true);
    f->FermerElementEcriture();
    f->EcrireChaine(u"fin"_qs);
    // More closings than openings leave the indentation empty.
    f->FermerElementEcriture();
    f->EcrireChaine(u"x"_qs);
  }
  EXPECT_EQ(Texte(flux), u"# vidage\r\nA\r\n\t1\r\n\tB\r\n\t\t\r\n\ttrue\r\nfin\r\nx\r\n"_qs);
}

// The header goes in front of the first token that writes something, once.
TEST(FormateurTexte, EnteteEcriteUneFois) {
  TFluxMemoireTexte flux;
  IPtr<IFormatter> f = Creer<TFormateurJetons>(&flux, u"<H>"_qs);
  // TFormateurJetons writes tokens without line ends, so an empty string puts no byte in the
  // stream and the header keeps waiting. The 1 then brings the header with it, and the 2 follows
  // directly.
  f->EcrireChaine(QString());
  EXPECT_EQ(flux.size(), 0);
  f->EcrireInteger(1);
  f->EcrireInteger(2);
  EXPECT_EQ(Texte(flux), u"<H>12"_qs);

  // A stream that already holds something gets no header.
  TFluxMemoireTexte plein(QByteArray("ab"));
  // Moves behind the two bytes so that the 3 is added after them instead of over them.
  plein.seek(2);
  IPtr<IFormatter> g = Creer<TFormateurJetons>(&plein, u"<H>"_qs);
  g->EcrireInteger(3);
  EXPECT_EQ(Texte(plein), u"ab3"_qs);
}

TEST(FormateurTexte, EncodageSansMarque) {
  TFluxMemoireTexte flux;
  {
    IPtr<IFormatter> f = Creer<TFormateurTexte>(QStringConverter::Utf16LE, &flux, false, QString(), u" "_qs);
    f->EcrireChaine(u"é"_qs);
  }
  // Each character takes two bytes, low byte first: é is E9 00, then come CR and LF. A byte-order
  // mark would put FF FE in front.
  EXPECT_EQ(Hex(flux.data()), u"E9 00 0D 00 0A 00"_qs);
}

TEST(FormateurTexte, EcritureCourte) {
  TFluxMemoireTexte flux;
  // Reopened for reading only, the stream refuses the write, and the formatter must turn that into
  // EWriteError instead of losing the value silently.
  flux.close();
  flux.open(QIODevice::ReadOnly);
  IPtr<IFormatter> f = Creer<TFormateurTexte>(QStringConverter::Utf8, &flux, false, QString(), u" "_qs);
  AttendreErreur<EWriteError>([&] { f->EcrireInteger(1); }, kEcriture);
}

// The plain-text formatter gives no token: every typed read fails on the
// conversion of the empty text.
TEST(FormateurTexte, LectureNonGeree) {
  // The stream holds a readable "true" to show that its content plays no part: LireBooleen still
  // converts an empty text.
  TFluxMemoireTexte flux(QByteArray("true\r\n"));
  IPtr<IFormatter> f = Creer<TFormateurTexte>(QStringConverter::Utf8, &flux, false, QString(), u" "_qs);
  AttendreErreur<EConvertError>([&] { f->LireBooleen(); }, u"'' n'est pas une valeur booléenne"_qs);
  AttendreErreur<EConvertError>([&] { f->LireInteger(); }, u"'' n'est pas une valeur entière correcte"_qs);
  AttendreErreur<EConvertError>([&] { f->LireCaractere(); },
                                u"L'expression \"\" n'a pas le nombre de caractères attendu."_qs);
  // A string needs no conversion, so the empty text is returned as it is and no exception is
  // raised.
  EXPECT_EQ(f->LireChaine(), QString());
}

// ---- Reading through the base's conversions

struct CasAllerRetour {
  const char* nom;
  // Runs first and fills the token list; lireEtVerifier then takes the tokens back through the
  // same formatter and compares them with the value it expects.
  std::function<void(IFormatter*)> ecrire;
  std::function<void(IFormatter*)> lireEtVerifier;
};

TEST(FormateurTexte, AllerRetourParLesJetons) {
  const double hiver = Local(2024, 1, 15, 10, 30, 0, 250);
  const double ete = Local(2024, 7, 1, 23, 59, 59, 999);
  const double ancien = Local(1850, 6, 1, 6, 0, 0, 0);
  // 200 bytes make 268 base64 characters, three full lines and one of 40, so the row also reads
  // across line breaks.
  const QByteArray octets(200, 'z');
  // Doubles keep 15 digits, so 1.0 / 3 returns as 0.333333333333333 and not as itself, while 0.1f
  // is recovered exactly, since nine digits are enough for a float. Dates go through text in
  // milliseconds and are compared within 1e-9 day, under 0.1 ms; the row of 1850 allows 1e-3 day,
  // about 86 seconds.
  const std::vector<CasAllerRetour> cas = {
      {"Booleen", [](auto* f) { f->EcrireBooleen(true); }, [](auto* f) { EXPECT_TRUE(f->LireBooleen()); }},
      {"ShortInt", [](auto* f) { f->EcrireShortInt(-128); }, [](auto* f) { EXPECT_EQ(f->LireShortInt(), -128); }},
      {"SmallInt", [](auto* f) { f->EcrireSmallInt(32767); }, [](auto* f) { EXPECT_EQ(f->LireSmallInt(), 32767); }},
      {"Integer", [](auto* f) { f->EcrireInteger(INT32_MIN); },
       [](auto* f) { EXPECT_EQ(f->LireInteger(), INT32_MIN); }},
      {"Int64", [](auto* f) { f->EcrireInt64(INT64_MAX); }, [](auto* f) { EXPECT_EQ(f->LireInt64(), INT64_MAX); }},
      {"Byte", [](auto* f) { f->EcrireByte(255); }, [](auto* f) { EXPECT_EQ(f->LireByte(), 255); }},
      {"Word", [](auto* f) { f->EcrireWord(65535); }, [](auto* f) { EXPECT_EQ(f->LireWord(), 65535); }},
      {"Cardinal", [](auto* f) { f->EcrireCardinal(UINT32_MAX); },
       [](auto* f) { EXPECT_EQ(f->LireCardinal(), UINT32_MAX); }},
      {"UInt64", [](auto* f) { f->EcrireUInt64(UINT64_MAX); }, [](auto* f) { EXPECT_EQ(f->LireUInt64(), UINT64_MAX); }},
      {"Single", [](auto* f) { f->EcrireSingle(0.1f); }, [](auto* f) { EXPECT_EQ(f->LireSingle(), 0.1f); }},
      {"Single infini", [](auto* f) { f->EcrireSingle(std::numeric_limits<float>::infinity()); },
       [](auto* f) { EXPECT_EQ(f->LireSingle(), std::numeric_limits<float>::infinity()); }},
      {"Double", [](auto* f) { f->EcrireDouble(-1.5e-300); }, [](auto* f) { EXPECT_EQ(f->LireDouble(), -1.5e-300); }},
      {"Double NaN", [](auto* f) { f->EcrireDouble(std::nan("")); },
       [](auto* f) { EXPECT_TRUE(std::isnan(f->LireDouble())); }},
      {"Double 15 chiffres", [](auto* f) { f->EcrireDouble(1.0 / 3); },
       [](auto* f) { EXPECT_EQ(f->LireDouble(), 0.333333333333333); }},
      {"DateHeure nulle", [](auto* f) { f->EcrireDateHeure(1e-13); },
       [](auto* f) { EXPECT_EQ(f->LireDateHeure(), 0); }},
      {"DateHeure en hiver", [=](auto* f) { f->EcrireDateHeure(hiver); },
       [=](auto* f) { EXPECT_NEAR(f->LireDateHeure(), hiver, 1e-9); }},
      {"DateHeure en ete", [=](auto* f) { f->EcrireDateHeure(ete); },
       [=](auto* f) { EXPECT_NEAR(f->LireDateHeure(), ete, 1e-9); }},
      {"DateHeure avant 1899", [=](auto* f) { f->EcrireDateHeure(ancien); },
       [=](auto* f) { EXPECT_NEAR(f->LireDateHeure(), ancien, 1e-3); }},
      {"Caractere", [](auto* f) { f->EcrireCaractere(QChar(0x20AC)); },
       [](auto* f) { EXPECT_EQ(f->LireCaractere(), QChar(0x20AC)); }},
      {"Chaine", [](auto* f) { f->EcrireChaine(u" a\r\nb "_qs); },
       [](auto* f) { EXPECT_EQ(f->LireChaine(), u" a\r\nb "_qs); }},
      {"GUID", [](auto* f) { f->EcrireGUID(kGuidIFormatter); },
       [](auto* f) { EXPECT_EQ(f->LireGUID(), kGuidIFormatter); }},
      {"Octets", [=](auto* f) { f->EcrireOctets(octets); }, [=](auto* f) { EXPECT_EQ(f->LireOctets(), octets); }},
      {"Brut", [](auto* f) { f->EcrireBrut("\x01\x02\x03", 3); },
       [](auto* f) {
         char tampon[3] = {};
         f->LireBrut(tampon, 3);
         EXPECT_EQ(QByteArray(tampon, 3), QByteArray("\x01\x02\x03"));
       }},
      {"TableauEntiers",
       [](auto* f) {
         f->EcrireTableauEntiers({-1, 0, 7});
       },
       [](auto* f) {
         // Reading takes the number of items first and then that many values, so the tokens have
         // to come back in the order they were written.
         EXPECT_EQ(f->LireTableauEntiers(), (QList<int32_t>{-1, 0, 7}));
       }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // A new stream and formatter per row keep a token that one row leaves unread from reaching the
    // next.
    TFluxMemoireTexte flux;
    IPtr<IFormatter> f = Creer<TFormateurJetons>(&flux);
    c.ecrire(f.get());
    c.lireEtVerifier(f.get());
  }
}

// Date-times read from their text: the instant of the text in local time.
TEST(FormateurTexte, LectureDesDatesHeures) {
  struct Cas {
    const char* nom;
    QString texte;
    double attendu;
  };
  // Texts with an offset are turned into local time: 04:30 at -05:00 is 09:30 UTC, so 10:30 in
  // Paris in winter, and 12:00 at +0530 is 06:30 UTC, so 08:30 in summer. Without an offset the
  // hour is kept. The fraction is decimal: .5 means 500 ms.
  const std::vector<Cas> cas = {
      {"UTC", u"2024-01-15T09:30:00.250Z"_qs, Local(2024, 1, 15, 10, 30, 0, 250)},
      {"decalage d'une autre zone", u"2024-01-15T04:30:00.250-05:00"_qs, Local(2024, 1, 15, 10, 30, 0, 250)},
      {"decalage sans deux-points", u"2024-07-01T12:00:00+0530"_qs, Local(2024, 7, 1, 8, 30, 0, 0)},
      {"sans decalage: deja locale", u"2024-07-01T12:00:00.5"_qs, Local(2024, 7, 1, 12, 0, 0, 500)},
      {"date seule", u"2024-07-01"_qs, Local(2024, 7, 1, 0, 0, 0, 0)},
      {"zero", u"0"_qs, 0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    TFluxMemoireTexte flux;
    auto* jetons = Creer<TFormateurJetons>(&flux);
    IPtr<IFormatter> f = jetons;
    // Puts the text straight into the list, bypassing the writing side, so that forms the
    // formatter does not write itself can be read. The raw pointer is there to reach the list,
    // while f keeps the object alive.
    jetons->jetons << c.texte;
    EXPECT_NEAR(f->LireDateHeure(), c.attendu, 1e-9);
  }
}

// The time zone of the process, for one test.
class FuseauHoraire : public testing::Test {
 protected:
  void Changer(const char* fuseau) {
    // The 1 replaces an existing TZ, and tzset makes the C library take the new value at once;
    // without it, conversions could go on using the old zone.
    setenv("TZ", fuseau, 1);
    tzset();
  }
  // TZ outlives the test, and the date rows elsewhere expect the offsets of Paris, so that zone is
  // set again whatever the test chose.
  void TearDown() override { Changer("Europe/Paris"); }
};

TEST_F(FuseauHoraire, DecalageDeLHeureLocale) {
  // The same local hour is written under three zones: 10:30 stays as it is and only the offset
  // changes. A zero offset is written Z, and Kolkata shows that the minutes of an offset are kept.
  Changer("UTC");
  EXPECT_EQ(LigneIndentee([](IFormatter* f) { f->EcrireDateHeure(Local(2024, 1, 15, 10, 30, 0, 250)); }),
            u"  2024-01-15T10:30:00.250Z\r\n"_qs);
  Changer("America/New_York");
  EXPECT_EQ(LigneIndentee([](IFormatter* f) { f->EcrireDateHeure(Local(2024, 1, 15, 10, 30, 0, 250)); }),
            u"  2024-01-15T10:30:00.250-05:00\r\n"_qs);
  Changer("Asia/Kolkata");
  EXPECT_EQ(LigneIndentee([](IFormatter* f) { f->EcrireDateHeure(Local(2024, 1, 15, 10, 30, 0, 250)); }),
            u"  2024-01-15T10:30:00.250+05:30\r\n"_qs);
}

// One token, the typed read that must refuse it, and the message expected from the refusal.
struct CasErreur {
  const char* nom;
  QString jeton;
  std::function<void(IFormatter*)> lire;
  QString message;
  bool lecture;  // EReadError rather than EConvertError
};

TEST(FormateurTexte, ErreursDeLecture) {
  const QString debordement = u"Débordement d'entier"_qs;
  // Two failures are told apart. A number that parses but does not fit the target type, such as
  // 256 for a Byte or -129 for a ShortInt, is an overflow. A text that the parser cannot take,
  // such as 9223372036854775808 for Int64 or -1 for the unsigned Byte, is reported as no integer
  // at all, with the text quoted. Booleans are case-sensitive, so True is refused.
  const std::vector<CasErreur> cas = {
      {"Booleen avec une majuscule", u"True"_qs, [](auto* f) { f->LireBooleen(); },
       u"'True' n'est pas une valeur booléenne"_qs, false},
      {"Booleen 1", u"1"_qs, [](auto* f) { f->LireBooleen(); }, u"'1' n'est pas une valeur booléenne"_qs, false},
      {"Byte 256", u"256"_qs, [](auto* f) { f->LireByte(); }, debordement, false},
      {"ShortInt -129", u"-129"_qs, [](auto* f) { f->LireShortInt(); }, debordement, false},
      {"SmallInt 32768", u"32768"_qs, [](auto* f) { f->LireSmallInt(); }, debordement, false},
      {"Integer 2147483648", u"2147483648"_qs, [](auto* f) { f->LireInteger(); }, debordement, false},
      {"Word 65536", u"65536"_qs, [](auto* f) { f->LireWord(); }, debordement, false},
      {"Cardinal 4294967296", u"4294967296"_qs, [](auto* f) { f->LireCardinal(); }, debordement, false},
      {"Int64 hors de 64 bits", u"9223372036854775808"_qs, [](auto* f) { f->LireInt64(); },
       u"'9223372036854775808' n'est pas une valeur entière correcte"_qs, false},
      {"Byte negatif", u"-1"_qs, [](auto* f) { f->LireByte(); }, u"'-1' n'est pas une valeur entière correcte"_qs,
       false},
      {"Integer mal forme", u"12a"_qs, [](auto* f) { f->LireInteger(); },
       u"'12a' n'est pas une valeur entière correcte"_qs, false},
      {"Double a virgule", u"1,5"_qs, [](auto* f) { f->LireDouble(); },
       u"'1,5' n'est pas une valeur en virgule flottante correcte"_qs, false},
      {"Caractere de deux", u"ab"_qs, [](auto* f) { f->LireCaractere(); },
       u"L'expression \"ab\" n'a pas le nombre de caractères attendu."_qs, false},
      {"GUID mal forme", u"{1}"_qs, [](auto* f) { f->LireGUID(); }, u"'{1}' n'est pas une valeur GUID correcte"_qs,
       false},
      {"Date au mois 13", u"2024-13-01T00:00:00Z"_qs, [](auto* f) { f->LireDateHeure(); },
       u"'2024-13-01T00:00:00Z' n'est pas une date-heure ISO 8601 correcte"_qs, false},
      {"Date mal formee", u"hier"_qs, [](auto* f) { f->LireDateHeure(); },
       u"'hier' n'est pas une date-heure ISO 8601 correcte"_qs, false},
      {"Brut d'une autre longueur", u"YWJj"_qs,
       [](auto* f) {
         // The token decodes to the three bytes of "abc"; asking for four is a read error, not a
         // conversion error.
         char tampon[4];
         f->LireBrut(tampon, 4);
       },
       kLecture, true},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    TFluxMemoireTexte flux;
    auto* jetons = Creer<TFormateurJetons>(&flux);
    IPtr<IFormatter> f = jetons;
    jetons->jetons << c.jeton;
    // The exception type is a template argument, so choosing between the two at run time needs a
    // branch.
    if (c.lecture)
      AttendreErreur<EReadError>([&] { c.lire(f.get()); }, c.message);
    else
      AttendreErreur<EConvertError>([&] { c.lire(f.get()); }, c.message);
  }
}

// ---- Dumps

class Vidages : public testing::Test {
 protected:
  void SetUp() override {
    // Finalising comes before the reset, because objects released by it could still change the
    // counter.
    TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
    g_pointsVivants = 0;
  }
  void TearDown() override {
    // Finalising precedes the check, so that a count above zero points to a reference that was not
    // released.
    TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
    EXPECT_EQ(g_pointsVivants, 0);
  }
};

TEST_F(Vidages, ObjetEnTexte) {
  // The raw pointer gives access to the fields, while points holds the reference that keeps the
  // object alive.
  auto* exterieur = Creer<TPoint>(true);
  IPtr<IInterface> points(static_cast<IFSTout*>(exterieur));
  exterieur->x = -7;
  exterieur->nom = u"é"_qs;
  // Given as Bleu then Rouge but dumped as Rouge then Bleu: a set is written in its own order,
  // after its count.
  exterieur->couleurs = {TCouleur::Bleu, TCouleur::Rouge};
  // The inner point keeps its default values, so the dump shows an empty name as a line of spaces,
  // a set with count 0 and a nil child, which ends the recursion.
  exterieur->enfant = static_cast<IFSTout*>(Creer<TPoint>(true));

  EXPECT_EQ(ObjetEnTexte(points.get()),
            u"Objet\r\n"
            u"  NomMetaInfo\r\n"
            u"    TPOINT\r\n"
            u"  -7\r\n"
            u"  é\r\n"
            u"  2\r\n"
            u"  Rouge\r\n"
            u"  Bleu\r\n"
            u"  Objet\r\n"
            u"    NomMetaInfo\r\n"
            u"      TPOINT\r\n"
            u"    0\r\n"
            u"    \r\n"
            u"    0\r\n"
            u"    Objet\r\n"
            u"      NomMetaInfo\r\n"
            u"        NIL\r\n"_qs);
  // Starting from the object or from its interface must lead to the same dump.
  EXPECT_EQ(InstanceEnTexte(exterieur), ObjetEnTexte(points.get()));
}

TEST_F(Vidages, NilEtErreurs) {
  const QString nil = u"Objet\r\n  NomMetaInfo\r\n    NIL\r\n"_qs;
  // Nil is a dump like the others, not an error: an Objet element whose class name is NIL.
  EXPECT_EQ(ObjetEnTexte(nullptr), nil);
  EXPECT_EQ(InstanceEnTexte(nullptr), nil);

  // The exception's message is the dump.
  IPtr<IInterface> anonyme(static_cast<IAvecConteneur*>(Creer<TObjetInterfacable>(true)));
  EXPECT_EQ(ObjetEnTexte(anonyme.get()), u"L'interface ne supporte pas IAvecMetaInfoClasse"_qs);
  // A plain object on the stack: InstanceEnTexte has to look for an interface and reports that the
  // class has none.
  TObject simple;
  EXPECT_EQ(InstanceEnTexte(&simple), u"La classe TObject n'implémente pas IInterface"_qs);
}

}  // namespace
}  // namespace orvane::test
