#include "ui/controls/edit_numerique.h"

#include "ui/controls/spin_edit.h"
#include "ui/drawing/flat_bouton_image.h"

#include <QApplication>
#include <QWheelEvent>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <string>
#include <vector>

namespace orvane {
namespace {

using E = TReglesNumeriques;
constexpr E::TInputErrors kCar = E::Erreur(E::ieBadChar);
constexpr E::TInputErrors kPlage = E::Erreur(E::ieBadRange);
constexpr E::TInputErrors kPrecision = E::Erreur(E::ieDoublePrecision);

TReglesNumeriques ReglesEditNumerique(TypeValueType type, double min = 0, double max = 0, TypePrecision decimal = 2,
                                      bool showDigits = false) {
  TReglesNumeriques r;
  r.ReglerType(type);
  if (type != vtTime || max != 0) r.ReglerMax(max);
  r.ReglerMin(min);
  r.ReglerDecimal(decimal);
  if (showDigits) r.ReglerShowDigits(true);
  return r;
}

// The French settings of the tests: the decimal comma, the time colon.
TEST(ReglesNumeriques, SeparateursEtLimiteDeChiffres) {
  EXPECT_TRUE(ReglesEditNumerique(vtInteger).SeparateurUtilise().isNull());
  EXPECT_EQ(ReglesEditNumerique(vtFloat).SeparateurUtilise(), u',');
  EXPECT_EQ(ReglesEditNumerique(vtTime).SeparateurUtilise(), u':');
  EXPECT_TRUE(ReglesEditNumerique(vtFloat).EstToucheSeparateur(u';'));
  EXPECT_FALSE(ReglesEditNumerique(vtFloat).EstToucheSeparateur(u':'));
  EXPECT_TRUE(ReglesEditNumerique(vtHours).EstToucheSeparateur(u':'));
  EXPECT_EQ(ReglesEditNumerique(vtInteger).LimiteChiffres(), 9);
  EXPECT_EQ(ReglesEditNumerique(vtInteger, -12, 255).LimiteChiffres(), 3);
  EXPECT_EQ(ReglesEditNumerique(vtFloat, 0, 99.5).LimiteChiffres(), 2);
  EXPECT_EQ(ReglesEditNumerique(vtTime).LimiteChiffres(), 2);
  EXPECT_EQ(ReglesEditNumerique(vtTime).MaxValue(), 23.59);
  // Bounds held within nine digits.
  EXPECT_EQ(ReglesEditNumerique(vtInteger, -1e12, 1e12).MinValue(), -999999999);
  EXPECT_EQ(ReglesEditNumerique(vtInteger, -1e12, 1e12).MaxValue(), 999999999);
  TReglesNumeriques r = ReglesEditNumerique(vtFloat);
  for (const QChar refuse : {u'5', u',', u'.', u';', u'-'})
    EXPECT_FALSE(r.ReglerSeparateur(refuse)) << int{refuse.unicode()};
  EXPECT_TRUE(r.ReglerSeparateur(u'/'));
  EXPECT_EQ(r.FormaterValeur(2.5), u"2/5"_qs);
}

TEST(ReglesNumeriques, FormatDesValeurs) {
  struct Cas {
    const char* nom;
    TReglesNumeriques regles;
    double valeur;
    QString texte;
  };
  const std::vector<Cas> cas = {
      {"entier tronqué", ReglesEditNumerique(vtInteger), 12.9, u"12"_qs},
      {"entier négatif", ReglesEditNumerique(vtInteger), -3.7, u"-3"_qs},
      {"décimal court", ReglesEditNumerique(vtFloat), 2.5, u"2,5"_qs},
      {"décimal tous chiffres", ReglesEditNumerique(vtFloat, 0, 0, 2, true), 2.5, u"2,50"_qs},
      {"décimal entier", ReglesEditNumerique(vtFloat), 3, u"3"_qs},
      {"décimal entier tous chiffres", ReglesEditNumerique(vtFloat, 0, 0, 2, true), 3, u"3,00"_qs},
      {"double non exact", ReglesEditNumerique(vtFloat), 0.1 + 0.2, u"0,3"_qs},
      {"sous la dernière décimale", ReglesEditNumerique(vtFloat), 2.001, u"2"_qs},
      {"heure", ReglesEditNumerique(vtTime), 8.3, u"08:30"_qs},
      // 8.29 is 8.2899999...: the minutes are rounded, never truncated.
      {"heure non exacte", ReglesEditNumerique(vtTime), 8.29, u"08:29"_qs},
      {"durée", ReglesEditNumerique(vtHours), 8.3, u"8:30"_qs},
      {"heure indéfinie", ReglesEditNumerique(vtTime), kValeurIndefinie, u"00:00"_qs},
      {"durée indéfinie", ReglesEditNumerique(vtHours), kValeurIndefinie, u"0:00"_qs},
      {"décimal indéfini", ReglesEditNumerique(vtFloat), kValeurIndefinie, QString()},
  };
  for (const Cas& c : cas) EXPECT_EQ(c.regles.FormaterValeur(c.valeur), c.texte) << c.nom;
  TReglesNumeriques heure = ReglesEditNumerique(vtTime);
  heure.StockerValeur(8.29);
  EXPECT_EQ(heure.Hours(), 8);
  EXPECT_EQ(heure.Minutes(), 29);
  heure.StockerValeur(kValeurIndefinie);
  EXPECT_EQ(heure.GetValue(), 0);
  EXPECT_EQ(heure.Minutes(), 0);
}

TEST(ReglesNumeriques, ValidationParType) {
  struct Cas {
    const char* nom;
    TReglesNumeriques regles;
    double valeur;
    bool avecTexte;
    double attendue;
    QString texte;
    bool message;
  };
  const std::vector<Cas> cas = {
      {"sous le minimum", ReglesEditNumerique(vtInteger, 0, 255), -5, true, 0, u"0"_qs, false},
      {"au-dessus du maximum", ReglesEditNumerique(vtInteger, 0, 255), 300, true, 255, u"255"_qs, false},
      {"contrôle hors bornes", ReglesEditNumerique(vtInteger, 0, 255), 300, false, 255, {}, true},
      {"contrôle dans les bornes", ReglesEditNumerique(vtInteger, 0, 255), 255, false, 255, {}, false},
      {"minimum seul", ReglesEditNumerique(vtFloat, 10, 0), 5.5, true, 10, u"10"_qs, false},
      {"sans bornes", ReglesEditNumerique(vtFloat), 2e9, true, 999999999, u"999999999"_qs, false},
      {"sans bornes négatif", ReglesEditNumerique(vtInteger), -2e9, true, -999999999, u"-999999999"_qs, false},
      {"minutes au-delà de 59", ReglesEditNumerique(vtTime), 8.75, true, 8.59, u"08:59"_qs, true},
      {"heure au-delà du maximum", ReglesEditNumerique(vtTime), 24.10, true, 23.10, u"23:10"_qs, false},
      {"contrôle d'heure jusqu'à 24", ReglesEditNumerique(vtTime), 24, false, 23, {}, false},
      {"contrôle d'heure au-delà de 24", ReglesEditNumerique(vtTime), 25, false, 23, {}, true},
      {"durée", ReglesEditNumerique(vtHours), 100.45, true, 100.45, u"100:45"_qs, false},
  };
  for (const Cas& c : cas) {
    const TReglesNumeriques::TValidation v = c.regles.Valider(c.valeur, c.avecTexte);
    EXPECT_NEAR(v.Valeur, c.attendue, 1e-9) << c.nom;
    EXPECT_EQ(v.Texte, c.texte) << c.nom;
    EXPECT_EQ(v.MessagePlage, c.message) << c.nom;
  }
  // The undefined value goes through bit for bit.
  const double autreNaN = std::bit_cast<double>(0x7FF0000000000001ull);
  EXPECT_EQ(std::bit_cast<uint64_t>(ReglesEditNumerique(vtFloat).Valider(autreNaN, true).Valeur), kBitsValeurIndefinie);
  EXPECT_EQ(ReglesEditNumerique(vtTime).Valider(kValeurIndefinie, true).Texte, u"00:00"_qs);
}

TEST(ReglesNumeriques, TextesDesErreurs) {
  EXPECT_EQ(ReglesEditNumerique(vtInteger, 0, 255).TexteErreurs(kCar | kPlage | kPrecision),
            u"Seuls les chiffres sont autorisés\nLes valeurs saisies doivent être comprises entre 0 et 255\n"
            u"La partie fractionnaire est limitée à 2 chiffres\n"_qs);
  EXPECT_EQ(ReglesEditNumerique(vtInteger).TexteErreurs(kCar | kPlage),
            u"Seuls les chiffres et le signe - sont autorisés\n"_qs);
  EXPECT_EQ(ReglesEditNumerique(vtFloat, -1, 1).TexteErreurs(kCar),
            u"Seuls les chiffres et les caractères \", ; . -\" sont autorisés\n"_qs);
  EXPECT_EQ(ReglesEditNumerique(vtTime).TexteErreurs(kCar | kPlage | kPrecision),
            u"Seuls les chiffres et les caractères \", ; .  :\" sont autorisés\n"
            u"Les valeurs saisies ne doivent pas dépasser 23:59\nLe nombre de minutes est limité à 59\n"_qs);
  EXPECT_EQ(ReglesEditNumerique(vtFloat, 0, 1.5).TexteErreurs(kPlage),
            u"Les valeurs saisies doivent être comprises entre 0 et 1,5\n"_qs);
  EXPECT_TRUE(ReglesEditNumerique(vtFloat).TexteErreurs(0).isEmpty());
}

TEST(ReglesNumeriques, NormalisationDuTexteTape) {
  struct Cas {
    const char* nom;
    TReglesNumeriques regles;
    QString texte;
    int32_t curseur;
    QString attendu;
    int32_t curseurAttendu, selection;
    TReglesNumeriques::TInputErrors erreurs;
  };
  const std::vector<Cas> cas = {
      {"vide", ReglesEditNumerique(vtFloat), {}, 0, {}, 0, 0, 0},
      {"signe refusé", ReglesEditNumerique(vtInteger, 0, 255), u"-"_qs, 1, {}, 0, 0, kPlage},
      {"signe seul", ReglesEditNumerique(vtInteger), u"-"_qs, 1, {}, 0, 0, kPlage},
      {"hors bornes", ReglesEditNumerique(vtInteger, 0, 255), u"300"_qs, 3, u"300"_qs, 3, 0, kPlage},
      {"trop de chiffres", ReglesEditNumerique(vtInteger, 0, 255), u"2555"_qs, 4, u"255"_qs, 3, 0, kPlage},
      {"lettre", ReglesEditNumerique(vtInteger), u"1a2"_qs, 2, u"12"_qs, 1, 0, kCar},
      {"zéros en tête", ReglesEditNumerique(vtInteger), u"007"_qs, 3, u"7"_qs, 1, 0, 0},
      {"zéro seul", ReglesEditNumerique(vtInteger), u"000"_qs, 1, u"0"_qs, 1, 0, 0},
      {"signe au milieu", ReglesEditNumerique(vtInteger), u"1-2"_qs, 3, u"12"_qs, 2, 0, kPlage},
      {"négatif", ReglesEditNumerique(vtInteger), u"-12"_qs, 3, u"-12"_qs, 3, 0, 0},
      {"dix chiffres", ReglesEditNumerique(vtInteger), u"1234567890"_qs, 10, u"123456789"_qs, 9, 0, kPlage},
      {"trop de décimales", ReglesEditNumerique(vtFloat), u"1,234"_qs, 5, u"1,23"_qs, 4, 0, kPrecision},
      {"séparateur seul", ReglesEditNumerique(vtFloat), u","_qs, 1, u"0,0"_qs, 2, 1, 0},
      {"séparateur à la fin", ReglesEditNumerique(vtFloat), u"5,"_qs, 2, u"5,0"_qs, 2, 1, 0},
      {"point", ReglesEditNumerique(vtFloat), u"1.5"_qs, 3, u"1,5"_qs, 3, 0, 0},
      {"le dernier séparateur reste", ReglesEditNumerique(vtFloat), u"1,2;3"_qs, 5, u"12,3"_qs, 4, 0, 0},
      {"négatif sans partie entière", ReglesEditNumerique(vtFloat), u"-,5"_qs, 2, u"-0,5"_qs, 3, 0, 0},
      {"lettre décimale", ReglesEditNumerique(vtFloat), u"1x,5"_qs, 4, u"1,5"_qs, 3, 0, kCar},
      {"sans décimales", ReglesEditNumerique(vtFloat, 0, 0, 0), u"5,"_qs, 2, u"5"_qs, 1, 0, kPrecision},
      {"chiffre en trop vers les décimales", ReglesEditNumerique(vtFloat, 0, 999), u"1234"_qs, 4, u"123,4"_qs, 5, 0, 0},
      {"la frappe passe aux décimales", ReglesEditNumerique(vtFloat, 0, 999), u"1234,5"_qs, 4, u"123,4"_qs, 5, 0, 0},
      {"partie entière coupée", ReglesEditNumerique(vtFloat, 0, 999), u"1234,5"_qs, 6, u"123,5"_qs, 3, 0, kPlage},
      {"négatif coupé", ReglesEditNumerique(vtFloat, -999, 999), u"-1234,5"_qs, 7, u"-123,5"_qs, 4, 0, kPlage},
      {"hors bornes décimal", ReglesEditNumerique(vtFloat, 0, 99.5), u"99,7"_qs, 4, u"99,7"_qs, 4, 0, kPlage},
      {"minutes au-delà de 59", ReglesEditNumerique(vtTime), u"08:75"_qs, 5, u"08:75"_qs, 5, 0, kPrecision},
      {"troisième chiffre des minutes", ReglesEditNumerique(vtTime), u"08:305"_qs, 6, u"08:30"_qs, 5, 0, 0},
      {"heure tapée d'un trait", ReglesEditNumerique(vtTime), u"0830"_qs, 4, u"08:3"_qs, 4, 0, 0},
      {"heure trop grande", ReglesEditNumerique(vtTime), u"830"_qs, 3, u"83:0"_qs, 4, 0, kPlage},
      {"durée au point", ReglesEditNumerique(vtHours), u"8.5"_qs, 3, u"8:5"_qs, 3, 0, 0},
  };
  for (const Cas& c : cas) {
    const TReglesNumeriques::TNormalisation n = c.regles.Normaliser(c.texte, c.curseur);
    EXPECT_EQ(n.Texte, c.attendu) << c.nom;
    EXPECT_EQ(n.Curseur, c.curseurAttendu) << c.nom;
    EXPECT_EQ(n.Selection, c.selection) << c.nom;
    EXPECT_EQ(n.Erreurs, c.erreurs) << c.nom;
  }
}

TEST(ReglesNumeriques, PasAvantEtApresLeSeparateur) {
  const TReglesNumeriques decimal = ReglesEditNumerique(vtFloat);
  EXPECT_DOUBLE_EQ(decimal.TaillePas(1, false), 1);
  EXPECT_DOUBLE_EQ(decimal.TaillePas(1, true), 0.01);
  EXPECT_DOUBLE_EQ(ReglesEditNumerique(vtFloat, 0, 0, 3).TaillePas(5, true), 0.005);
  struct Cas {
    const char* nom;
    TReglesNumeriques regles;
    double valeur, pas, attendue;
  };
  const std::vector<Cas> cas = {
      {"dernière décimale", ReglesEditNumerique(vtFloat), 1.25, 0.01, 1.26},
      {"retenue au centième", ReglesEditNumerique(vtFloat), 1.99, 0.01, 2},
      {"retenue au millième", ReglesEditNumerique(vtFloat, 0, 0, 3), 1.999, 0.001, 2},
      {"millième sans retenue", ReglesEditNumerique(vtFloat, 0, 0, 3), 1.995, 0.001, 1.996},
      {"dix pas", ReglesEditNumerique(vtFloat), 1.25, 10, 11.25},
      {"descente", ReglesEditNumerique(vtFloat), 1.25, -0.01, 1.24},
      {"minute suivante", ReglesEditNumerique(vtTime), 8.30, 0.01, 8.31},
      {"retenue à la dernière minute", ReglesEditNumerique(vtTime), 8.59, 0.01, 9},
      {"minute précédente", ReglesEditNumerique(vtTime), 8.00, -0.01, 7.59},
      {"heure suivante", ReglesEditNumerique(vtTime), 8.30, 1, 9.30},
  };
  for (const Cas& c : cas) EXPECT_NEAR(c.regles.Pas(c.valeur, c.pas), c.attendue, 1e-9) << c.nom;
  EXPECT_EQ(ReglesEditNumerique(vtInteger, 0, 255).BornerPas(300), 255);
  EXPECT_EQ(ReglesEditNumerique(vtInteger, 0, 255).BornerPas(-1), 0);
  EXPECT_EQ(ReglesEditNumerique(vtInteger).BornerPas(-2e9), -999999999);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

class EditNumerique : public ::testing::Test {
 protected:
  void SetUp() override {
    fiche_.resize(300, 100);
    autre_ = new QLineEdit(&fiche_);
    autre_->setGeometry(10, 50, 120, 20);
    fiche_.show();
    fiche_.activateWindow();
    NouvelEdit();
  }
  // A fresh edit with the focus.
  void NouvelEdit() {
    delete edit_;
    edit_ = new TOvNumericEdit(&fiche_);
    edit_->setGeometry(10, 10, 120, 20);
    edit_->show();
    edit_->setFocus();
    QApplication::processEvents();
  }
  // The tip's text, empty when hidden.
  QString Bulle() const { return edit_->InfoBulle() ? edit_->InfoBulle()->text() : QString(); }

  QWidget fiche_;
  TOvNumericEdit* edit_ = nullptr;
  QLineEdit* autre_ = nullptr;
};

TEST_F(EditNumerique, SequencesTapeesParType) {
  struct Cas {
    const char* nom;
    std::function<void(TOvNumericEdit*)> regler;
    QString tape;
    QString texte;
    QString bulle;
  };
  const std::vector<Cas> cas = {
      {"signe refusé",
       [](TOvNumericEdit* e) { e->SetMaxValue(255); },
       u"-"_qs,
       {},
       u"Les valeurs saisies doivent être comprises entre 0 et 255"_qs},
      {"hors bornes", [](TOvNumericEdit* e) { e->SetMaxValue(255); }, u"300"_qs, u"300"_qs,
       u"Les valeurs saisies doivent être comprises entre 0 et 255"_qs},
      {"lettre", [](TOvNumericEdit*) {}, u"1a"_qs, u"1"_qs, u"Seuls les chiffres et le signe - sont autorisés"_qs},
      {"signe basculé", [](TOvNumericEdit*) {}, u"12-"_qs, u"-12"_qs, {}},
      {"décimales", [](TOvNumericEdit* e) { e->SetValueType(vtFloat); }, u"1,234"_qs, u"1,23"_qs,
       u"La partie fractionnaire est limitée à 2 chiffres"_qs},
      {"point", [](TOvNumericEdit* e) { e->SetValueType(vtFloat); }, u"5.25"_qs, u"5,25"_qs, {}},
      // A second separator moves the caret after the first.
      {"second séparateur", [](TOvNumericEdit* e) { e->SetValueType(vtFloat); }, u"5,2,5"_qs, u"5,52"_qs, {}},
      {"minutes", [](TOvNumericEdit* e) { e->SetValueType(vtTime); }, u"8:75"_qs, u"8:75"_qs,
       u"Le nombre de minutes est limité à 59"_qs},
      {"durée", [](TOvNumericEdit* e) { e->SetValueType(vtHours); }, u"12:3"_qs, u"12:3"_qs, {}},
  };
  for (const Cas& c : cas) {
    NouvelEdit();
    c.regler(edit_);
    edit_->clear();
    QTest::keyClicks(edit_, c.tape);
    EXPECT_EQ(edit_->text(), c.texte) << c.nom;
    EXPECT_EQ(Bulle(), c.bulle) << c.nom;
  }
}

TEST_F(EditNumerique, SeparateurTapeEtRetourArriere) {
  edit_->SetValueType(vtFloat);
  edit_->clear();
  QTest::keyClicks(edit_, u","_qs);
  EXPECT_EQ(edit_->text(), u"0,0"_qs);
  EXPECT_EQ(edit_->selectedText(), u"0"_qs);
  QTest::keyClick(edit_, Qt::Key_Backspace);
  // The separator goes with the last decimal.
  EXPECT_EQ(edit_->text(), u"0"_qs);
  QTest::keyClicks(edit_, u"5"_qs);
  EXPECT_EQ(edit_->text(), u"5"_qs);
  QTest::keyClicks(edit_, u"."_qs);
  EXPECT_EQ(edit_->text(), u"5,0"_qs);
  EXPECT_EQ(edit_->selectedText(), u"0"_qs);
  QTest::keyClicks(edit_, u"7"_qs);
  EXPECT_EQ(edit_->GetValue(), 5.7);
}

TEST_F(EditNumerique, SortieRevalideEtValeurIndefinie) {
  edit_->SetMaxValue(255);
  edit_->clear();
  EXPECT_TRUE(edit_->EstIndefinie());
  QTest::keyClicks(edit_, u"300"_qs);
  EXPECT_EQ(edit_->ValeurStockee(), 300);
  EXPECT_EQ(edit_->GetValue(), 255);
  autre_->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(edit_->text(), u"255"_qs);
  EXPECT_EQ(edit_->ValeurStockee(), 255);

  edit_->SetValueType(vtTime);
  edit_->SetValue(kValeurIndefinie);
  EXPECT_EQ(edit_->text(), u"00:00"_qs);
  EXPECT_EQ(std::bit_cast<uint64_t>(edit_->ValeurStockee()), kBitsValeurIndefinie);
  edit_->SetValue(8.3);
  EXPECT_EQ(edit_->text(), u"08:30"_qs);
  edit_->SetMinutes(75);
  EXPECT_EQ(edit_->Minutes(), 59);
  edit_->SetHours(10);
  EXPECT_EQ(edit_->text(), u"10:59"_qs);
}

TEST_F(EditNumerique, EvenementsDeChangement) {
  int changements = 0;
  edit_->OnChange = [&](QObject*) { ++changements; };
  edit_->SetValueSansEvenement(4);
  EXPECT_EQ(changements, 0);
  EXPECT_EQ(edit_->text(), u"4"_qs);
  EXPECT_TRUE(edit_->OnChange);
  edit_->SetValue(5);
  EXPECT_EQ(changements, 1);
  QTest::keyClicks(edit_, u"1"_qs);
  EXPECT_EQ(changements, 2);
  QString recu;
  edit_->OnInputErrors = [&](TOvNumericEdit*, TOvNumericEdit::TInputErrors, QString& texte) {
    recu = texte;
    texte = u"Autre texte"_qs;
  };
  QTest::keyClicks(edit_, u"x"_qs);
  EXPECT_EQ(recu, u"Seuls les chiffres et le signe - sont autorisés\n"_qs);
  EXPECT_EQ(Bulle(), u"Autre texte"_qs);
}

TEST_F(EditNumerique, PasAuClavierEtALaMolette) {
  edit_->SetValueType(vtFloat);
  edit_->SetValue(1.25);
  int hausses = 0;
  int baisses = 0;
  edit_->OnValueUp = [&](QObject*) { ++hausses; };
  edit_->OnValueDown = [&](QObject*) { ++baisses; };
  edit_->setCursorPosition(3);
  QTest::keyClick(edit_, Qt::Key_Up);
  EXPECT_EQ(edit_->text(), u"1,26"_qs);
  edit_->setCursorPosition(0);
  QTest::keyClick(edit_, Qt::Key_PageUp);
  EXPECT_EQ(edit_->text(), u"11,26"_qs);
  QTest::keyClick(edit_, Qt::Key_Down);
  EXPECT_EQ(edit_->text(), u"10,26"_qs);
  EXPECT_EQ(hausses, 2);
  EXPECT_EQ(baisses, 1);
  QWheelEvent molette(QPointF(5, 5), edit_->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(edit_, &molette);
  EXPECT_EQ(edit_->text(), u"11,26"_qs);
  edit_->SupportUpDownKeys = false;
  edit_->setCursorPosition(0);
  QTest::keyClick(edit_, Qt::Key_Up);
  EXPECT_EQ(edit_->text(), u"11,26"_qs);
  // Left and Right select the digit after the caret.
  edit_->setCursorPosition(0);
  QTest::keyClick(edit_, Qt::Key_Right);
  EXPECT_EQ(edit_->selectedText(), u"1"_qs);
  QTest::keyClick(edit_, Qt::Key_Right);
  EXPECT_EQ(edit_->selectedText(), u","_qs);
  edit_->SetValueType(vtTime);
  QTest::keyClick(edit_, Qt::Key_End);
  EXPECT_EQ(edit_->selectionStart(), edit_->text().size() - 1);
}

TEST_F(EditNumerique, UniteEtLargeur) {
  edit_->SetValueType(vtFloat);
  edit_->SetMaxValue(999);
  EXPECT_EQ(edit_->TexteEchantillon(), u" 999,99 "_qs);
  edit_->SetUnitText(u"kg"_qs);
  EXPECT_TRUE(edit_->AvecBouton());
  EXPECT_NE(edit_->alignment() & Qt::AlignRight, 0);
  EXPECT_EQ(edit_->TexteEchantillon(), u" 999,99  kg "_qs);
  const int avant = edit_->width();
  edit_->SetAutoSize(true);
  EXPECT_NE(edit_->width(), avant);
  edit_->SetUnitText({});
  EXPECT_FALSE(edit_->AvecBouton());
}

TEST(SpinEdit, BoutonsAuMaximumEtTouchesDeValidation) {
  struct Spin : TOvSpinEdit {
    using TOvSpinEdit::TOvSpinEdit;
    void ToucheValidation(int touche) override { touches.push_back(touche); }
    std::vector<int> touches;
  };
  QWidget fiche;
  auto* spin = new Spin(&fiche);
  spin->setGeometry(0, 0, 100, 20);
  fiche.show();
  spin->SetMaxValue(10);
  // The inner edit's events reach the spin edit's, with the inner edit as sender.
  std::vector<QObject*> changements;
  std::vector<int> touchesBas;
  spin->OnChange = [&](QObject* o) { changements.push_back(o); };
  spin->OnEditKeyDown = [&](QObject*, int touche) { touchesBas.push_back(touche); };
  spin->SetValue(9);
  EXPECT_EQ(changements, std::vector<QObject*>{spin->Edit()});
  std::vector<QObject*> hauts;
  std::vector<QObject*> bas;
  spin->OnUpButtonClick = [&](QObject* o) { hauts.push_back(o); };
  spin->OnDownButtonClick = [&](QObject* o) { bas.push_back(o); };
  spin->BoutonHaut()->click();
  EXPECT_EQ(spin->Value(), 10);
  spin->BoutonHaut()->click();
  EXPECT_EQ(spin->Value(), 10);
  ASSERT_EQ(hauts.size(), 1u);
  EXPECT_EQ(hauts[0], spin->BoutonHaut());
  spin->BoutonBas()->click();
  EXPECT_EQ(spin->Value(), 9);
  ASSERT_EQ(bas.size(), 1u);
  EXPECT_EQ(bas[0], spin->BoutonBas());
  EXPECT_TRUE(spin->BoutonHaut()->AutoRepeat());
  // Layout: the buttons a quarter narrower than the height, one above the other.
  const int h = spin->height();
  EXPECT_EQ(spin->BoutonHaut()->geometry(), QRect(100 - h * 3 / 4, 0, h * 3 / 4, h / 2));
  EXPECT_EQ(spin->Edit()->width(), 100 - h * 3 / 4);
  spin->setEnabled(false);
  EXPECT_FALSE(spin->Edit()->isEnabled());
  spin->setEnabled(true);
  // The keys step the value through the spin edit's events, sent by the spin edit.
  spin->Edit()->setFocus();
  QTest::keyClick(spin->Edit(), Qt::Key_Up);
  ASSERT_EQ(hauts.size(), 2u);
  EXPECT_EQ(hauts[1], spin);
  QTest::keyClick(spin->Edit(), Qt::Key_Escape);
  QTest::keyClick(spin->Edit(), Qt::Key_Return);
  EXPECT_EQ(spin->touches, (std::vector<int>{Qt::Key_Escape, Qt::Key_Return}));
  EXPECT_EQ(touchesBas, (std::vector<int>{Qt::Key_Up, Qt::Key_Escape, Qt::Key_Return}));
}

}  // namespace
}  // namespace orvane
