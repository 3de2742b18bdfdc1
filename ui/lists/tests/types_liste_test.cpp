/*
 * Exercises the conversion of typed text into a cell description, and of a cell back into text,
 * under separators the tests choose themselves. One table of inputs covers parsing: each row goes
 * through InfosCellDepuisTexte, and the fields that matter for the expected kind are compared.
 * Later tests build cells with the Create functions and read ToString, with and without a duration
 * tool. The last ones cover how cumulative levels are adjusted and how coordinates compare.
 */
#include "ui/lists/elements/types_liste.h"
#include "foundation/text/texte_html.h"

#include "foundation/base/objet_interfacable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace orvane {
namespace {

// Builds complete settings, so results don't depend on the machine's locale. The thousands
// separator is picked to differ from the decimal one: "," goes with a space, and "." goes with
// ",".
TFormatSettings Reglages(const QString& decimal) {
  TFormatSettings r;
  r.DecimalSeparator = decimal;
  r.ThousandSeparator = decimal == u","_qs ? u" "_qs : u","_qs;
  r.DateSeparator = u"/"_qs;
  r.TimeSeparator = u":"_qs;
  r.ShortDateFormat = u"dd/mm/yyyy"_qs;
  return r;
}

// The expected number and precision are compared only for dwNombre and dwValTexte, and the suffix
// only for dwValTexte. Zeros and empty suffixes in the other rows are therefore fillers, not
// expectations.
struct CasTexte {
  const char* nom;
  const char* decimal;
  QString texte;
  TypeInfosCell::TypeDrawCell genre;
  double valeur;
  int32_t precision;
  QString suffixe;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name on
// failure instead of a dump of the structure's bytes.
void PrintTo(const CasTexte& c, std::ostream* os) { *os << c.nom; }

class InfosCellDepuisTexteTest : public ::testing::TestWithParam<CasTexte> {};

TEST_P(InfosCellDepuisTexteTest, GenreValeurPrecisionEtSuffixe) {
  const CasTexte& c = GetParam();
  const TypeInfosCell r = InfosCellDepuisTexte(c.texte, Reglages(QString::fromLatin1(c.decimal)));
  EXPECT_EQ(r.FDrawCell, c.genre);
  if (c.genre == TypeInfosCell::dwNombre || c.genre == TypeInfosCell::dwValTexte) {
    EXPECT_DOUBLE_EQ(r.FValue, c.valeur);
    EXPECT_EQ(r.FPrecision, c.precision);
  }
  // A number with a suffix also keeps the text as typed, so "3%" yields 3, "%" and the full "3%".
  if (c.genre == TypeInfosCell::dwValTexte) {
    EXPECT_EQ(r.FSuffix, c.suffixe);
    EXPECT_EQ(r.FTexte, c.texte);
  }
  if (c.genre == TypeInfosCell::dwTexte) {
    EXPECT_EQ(r.FTexte, c.texte);
  }
}

using TDC = TypeInfosCell;
// Either decimal mark is accepted in both locales, and a final one is dropped: "3," gives 3. A
// percent sign may touch the number, but a unit needs a space: "1,5 h" is a value, "12km" plain
// text. Precision counts written zeros, so "12.50" expects 2, yet it isn't always the number of
// decimals: "1,5 h" also expects 2. Case names become test names, hence plain ASCII letters and no
// duplicates.
INSTANTIATE_TEST_SUITE_P(
    Locales, InfosCellDepuisTexteTest,
    ::testing::Values(CasTexte{"VirguleDecimale", ",", u"12,5"_qs, TDC::dwNombre, 12.5, 1, {}},
                      CasTexte{"PointDansLocaleVirgule", ",", u"12.50"_qs, TDC::dwNombre, 12.5, 2, {}},
                      CasTexte{"Entier", ",", u"7"_qs, TDC::dwNombre, 7, 0, {}},
                      CasTexte{"Negatif", ",", u"-3,25"_qs, TDC::dwNombre, -3.25, 2, {}},
                      CasTexte{"Pourcentage", ",", u"3%"_qs, TDC::dwValTexte, 3, 0, u"%"_qs},
                      CasTexte{"VirguleFinale", ",", u"3,"_qs, TDC::dwNombre, 3, 0, {}},
                      CasTexte{"PointFinalLocaleVirgule", ",", u"3."_qs, TDC::dwNombre, 3, 0, {}},
                      CasTexte{"Unite", ",", u"1,5 h"_qs, TDC::dwValTexte, 1.5, 2, u"h"_qs},
                      CasTexte{"UniteCollee", ",", u"12km"_qs, TDC::dwTexte, 0, 0, {}},
                      CasTexte{"SigneSeul", ",", u"-"_qs, TDC::dwTexte, 0, 0, {}},
                      CasTexte{"Lettres", ",", u"abc"_qs, TDC::dwTexte, 0, 0, {}},
                      CasTexte{"Vide", ",", QString(), TDC::dwDefault, 0, 0, {}},
                      CasTexte{"Date", ",", u"14/07/2026"_qs, TDC::dwDate, 0, 0, {}},
                      CasTexte{"Heure", ",", u"12:30"_qs, TDC::dwTime, 0, 0, {}},
                      CasTexte{"PointDecimal", ".", u"12.5"_qs, TDC::dwNombre, 12.5, 1, {}},
                      CasTexte{"VirguleDansLocalePoint", ".", u"12,50"_qs, TDC::dwNombre, 12.5, 2, {}},
                      CasTexte{"EurosLocalePoint", ".", u"4.5 €"_qs, TDC::dwValTexte, 4.5, 2, u"€"_qs},
                      CasTexte{"PourcentageLocalePoint", ".", u"9%"_qs, TDC::dwValTexte, 9, 0, u"%"_qs},
                      CasTexte{"ChiffresArabesIndiens", ".", u"\u0663\u0664"_qs, TDC::dwTexte, 0, 0, {}},
                      CasTexte{"ExposantSansPartieEntiere", ".", u"1e-1"_qs, TDC::dwNombre, 0.1, 2, {}}),
    [](const ::testing::TestParamInfo<CasTexte>& i) { return std::string(i.param.nom); });

// The table checks only the kind of dates and times, so their values are checked here. With
// dd/mm/yyyy, 14 is read as the day and 7 as the month.
TEST(InfosCellDepuisTexte, DateEtHeureLues) {
  const TypeInfosCell d = InfosCellDepuisTexte(u"14/07/2026"_qs, Reglages(u","_qs));
  EXPECT_DOUBLE_EQ(d.FValue, EncodeDate(2026, 7, 14));
  EXPECT_EQ(d.FDateFormat, TypeDateTimeFormat(dfAnnee4Digits));
  const TypeInfosCell h = InfosCellDepuisTexte(u"12:30"_qs, Reglages(u","_qs));
  EXPECT_DOUBLE_EQ(h.FValue, EncodeTime(12, 30, 0, 0));
}

// The overload without settings is given a point as decimal mark. Whatever it does to read it, the
// shared settings must come out with the same decimal separator.
TEST(InfosCellDepuisTexte, NeChangePasLesReglagesCourants) {
  const TFormatSettings avant = ReglagesRegionauxCourants();
  InfosCellDepuisTexte(u"12.50"_qs);
  EXPECT_EQ(ReglagesRegionauxCourants().DecimalSeparator, avant.DecimalSeparator);
}

// The date separator is set to "-" to show that it counts as a number separator too. The space is
// refused even though it is the thousands separator in these settings.
TEST(EstSeparateurNombre, PonctuationEtSeparateursDeLaLocale) {
  TFormatSettings r = Reglages(u","_qs);
  r.DateSeparator = u"-"_qs;
  for (QChar c : {QChar(u','), QChar(u'.'), QChar(u';'), QChar(u'-')})
    EXPECT_TRUE(EstSeparateurNombre(c, r)) << int(c.unicode());
  for (QChar c : {QChar(u'%'), QChar(u'h'), QChar(u' ')}) EXPECT_FALSE(EstSeparateurNombre(c, r)) << int(c.unicode());
}

class OutilDureeEssai : public TObjetInterfacable, public IOutilDureeCP {
 public:
  OutilDureeEssai() : TObjetInterfacable(true) {}
  QString DureeEnChaine(TypeDuree d) override { return u"defaut:"_qs + QString::number(std::lround(d * 1440)); }
  IPtr<IErreur> TryChaineEnDuree(const QString&, TypeDuree&) override { return {}; }
  QString DureeEnChaineSelonFormat(TypeDuree d, TypeFormatDureeEnChaine f) override {
    return u"format%1:"_qs.arg(int(f)) + QString::number(std::lround(d * 1440));
  }

 protected:
  // The base class is asked only when the requested interface isn't IOutilDureeCP.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IOutilDureeCP>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

TEST(TypeInfosCellToString, ParGenre) {
  const TFormatSettings virgule = Reglages(u","_qs);
  struct Cas {
    const char* nom;
    TypeInfosCell cellule;
    QString attendu;
  };
  // A half rounds up, so 2.5 becomes "3" and not the even "2". The original text of a value wins
  // over one rebuilt from number and suffix. Without a tool, durations are rounded to the minute
  // and hours don't wrap at 24: 6001 minutes are 100 × 60 + 1, hence "100h01".
  const std::vector<Cas> cas = {
      {"Texte", TypeInfosCell::CreateStd(u"abc"_qs, kAlignementGauche, {}), u"abc"_qs},
      {"Mail", TypeInfosCell::CreateMail(u"a@b.fr"_qs), u"a@b.fr"_qs},
      {"Nombre", TypeInfosCell::CreateNombre(3.14159, 2), u"3,14"_qs},
      {"NombreArrondi", TypeInfosCell::CreateNombre(2.5, 0), u"3"_qs},
      {"ValTexteOrigine", TypeInfosCell::CreateValTexte(3, u"%"_qs, u"3%"_qs, 0), u"3%"_qs},
      {"ValTexteSansOrigine", TypeInfosCell::CreateValTexte(1.5, u"h"_qs, {}, 1), u"1,5 h"_qs},
      {"ValTexteSansSuffixe", TypeInfosCell::CreateValTexte(1.5, {}, {}, 1), u"1,5"_qs},
      {"Telephone", TypeInfosCell::CreateTel(u"33"_qs, u"0102"_qs), u"(33) 0102"_qs},
      {"Heure", TypeInfosCell::CreateTime(EncodeTime(8, 5, 0, 0)), u"08h05"_qs},
      {"DureeSansOutil", TypeInfosCell::CreateDuree(95.0 / 1440, nullptr), u"01h35"_qs},
      {"DureeSansOutilArrondie", TypeInfosCell::CreateDuree(59.0 / 1440, nullptr), u"00h59"_qs},
      {"DureeLongue", TypeInfosCell::CreateDuree(6001.0 / 1440, nullptr), u"100h01"_qs},
      {"Coche", TypeInfosCell::CreateCoche(csCocheVerteAvecCadre, false), QString()},
      {"Defaut", TypeInfosCell(), QString()},
  };
  for (Cas c : cas) EXPECT_EQ(c.cellule.ToString(virgule), c.attendu) << c.nom;
}

// The local pointer keeps the tool alive while both cells use the raw pointer they were given.
TEST(TypeInfosCellToString, DureeParLOutil) {
  IPtr<IOutilDureeCP> outil = Creer<OutilDureeEssai>();
  TypeInfosCell d = TypeInfosCell::CreateDuree(95.0 / 1440, outil.get());
  EXPECT_EQ(d.ToString(), u"defaut:95"_qs);
  TypeInfosCell f = TypeInfosCell::CreateDureeAvecFormat(30.0 / 1440, outil.get(), fdcSequences);
  EXPECT_EQ(f.ToString(), u"format2:30"_qs);
}

// The first ToString result is stored in FToString and returned from then on. Code that changes a
// field afterwards must clear FToString, or the old text stays.
TEST(TypeInfosCellToString, LeCacheResteApresUnChangement) {
  TypeInfosCell t = TypeInfosCell::CreateTel(u"33"_qs, u"0102"_qs);
  EXPECT_EQ(t.ToString(), u"(33) 0102"_qs);
  t.FTexte = u"9999"_qs;
  EXPECT_EQ(t.ToString(), u"(33) 0102"_qs);
  t.FToString.clear();
  EXPECT_EQ(t.ToString(), u"(33) 9999"_qs);
}

TEST(TypeInfosCell, ConstructeursEtStyle) {
  TypeInfosCell n = TypeInfosCell::CreateNombre(1, 2);
  EXPECT_EQ(n.FFontStyle, fsBold);
  EXPECT_EQ(n.FTxtHAlign, kAlignementDroite);
  TypeInfosCell m = TypeInfosCell::CreateMail(u"a@b.fr"_qs);
  m.SetFontStyle(fsItalic);
  // A mail cell ignores the requested style, whereas a number cell replaces its bold with italic
  // rather than combining the two.
  EXPECT_EQ(m.FFontStyle, 0);
  n.SetFontStyle(fsItalic);
  EXPECT_EQ(n.FFontStyle, fsItalic);
  const TypeInfosCell i = TypeInfosCell::CreateImage(u"coche"_qs, kAlignementCentre, u"aide"_qs, kAlignementBas,
                                                     u"t"_qs, kAlignementDroite);
  EXPECT_EQ(i.FSinglePictureInfo.FKind, pkPng);
  EXPECT_EQ(i.FSinglePictureInfo.FText, u"coche"_qs);
  EXPECT_EQ(i.FHintPng, u"aide"_qs);
  EXPECT_EQ(TypeInfosCell::CreateHtmlStd(u"<b>x</b>"_qs).ToHint(), MarquerTexteHTML(u"<b>x</b>"_qs, 0));
  EXPECT_EQ(TypeInfosCell::DefaultInfoCell(QRect(1, 2, 3, 4)).FCellRect, QRect(1, 2, 3, 4));
}

TEST(TypeInfoCumul, CreateLevelEtDeployable) {
  struct Cas {
    int32_t level, levelMax, levelAttendu, levelMaxAttendu;
  };
  // A level of 0 is raised to 1 and the maximum to at least 2, so 0/1 becomes 1/2. With a maximum
  // of 0, both stay at 0.
  for (const Cas& c : std::vector<Cas>{{0, 3, 1, 3}, {0, 1, 1, 2}, {2, 4, 2, 4}, {0, 0, 0, 0}}) {
    const TypeInfoCumul i = TypeInfoCumul::CreateLevel(true, c.level, c.levelMax, dcCellule);
    EXPECT_EQ(i.Level, c.levelAttendu) << c.level << "/" << c.levelMax;
    EXPECT_EQ(i.LevelMax, c.levelMaxAttendu) << c.level << "/" << c.levelMax;
    EXPECT_EQ(i.OptionsCumul, ocDeployable);
    EXPECT_EQ(i.CustomColIndex, -1);
    EXPECT_TRUE(i.AvecCouleurs);
  }
  // Expanding needs a level below the maximum and a cell that isn't a title: 1/3 qualifies on a
  // row, 3/3 doesn't.
  EXPECT_TRUE(TypeInfoCumul::CreateLevel(false, 1, 3, dcLigne).EstDeployable());
  EXPECT_FALSE(TypeInfoCumul::CreateLevel(false, 1, 3, dcTitre).EstDeployable());
  EXPECT_FALSE(TypeInfoCumul::CreateLevel(false, 3, 3, dcLigne).EstDeployable());
  const TypeInfoCumul seule = TypeInfoCumul::CreateLigneSeule(true, dcLigne);
  EXPECT_EQ(seule.Level, 1);
  EXPECT_EQ(seule.LevelMax, 2);
}

TEST(TListCoord, Egalite) {
  // The outer parentheses stop the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(TListCoord::Create(1, 2), (TListCoord{1, 2}));
  EXPECT_NE(TListCoord::Create(1, 2), TListCoord::Create(2, 1));
}

}  // namespace
}  // namespace orvane
