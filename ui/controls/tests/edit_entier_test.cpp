#include "ui/controls/edit_entier.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

namespace orvane {
namespace {

TReglesEditEntier Regles(bool negatif, int32_t minimum, int32_t maximum) {
  TReglesEditEntier regles;
  regles.SetBornes(negatif, minimum, maximum);
  return regles;
}

TEST(ReglesEditEntier, BornesDefiniesNegatifForceEtValeurValide) {
  struct Cas {
    const char* nom;
    bool negatif;
    int32_t minimum, maximum;
    bool negatifAttendu, bornes;
  };
  for (const Cas& c : {Cas{"0..100 forces negatives off", true, 0, 100, false, true},
                       Cas{"-50..100 keeps them", true, -50, 100, true, true},
                       Cas{"equal bounds: no bounds, flag kept", true, 5, 5, true, false},
                       Cas{"0..0: no bounds", true, 0, 0, true, false},
                       Cas{"-10..-1 without negatives stays so", false, -10, -1, false, true}}) {
    const TReglesEditEntier regles = Regles(c.negatif, c.minimum, c.maximum);
    EXPECT_EQ(regles.NegatifAutorise(), c.negatifAttendu) << c.nom;
    EXPECT_EQ(regles.BornesDefinies(), c.bornes) << c.nom;
  }
  TReglesEditEntier sansBornes = Regles(true, 7, 7);
  EXPECT_EQ(sansBornes.Changement(u"-2147483648"_qs), std::nullopt);
  EXPECT_EQ(sansBornes.Valeur(), std::numeric_limits<int32_t>::min());
  EXPECT_TRUE(sansBornes.ValeurValide()) << "always valid without bounds";

  TReglesEditEntier bornes = Regles(false, 1, 100);
  for (const auto& [texte, valide] : {std::pair{u"1"_qs, true}, {u"100"_qs, true}, {u"0"_qs, false}}) {
    ASSERT_EQ(bornes.Changement(texte), std::nullopt);
    EXPECT_EQ(bornes.ValeurValide(), valide) << texte.toStdString();
  }
}

TEST(ReglesEditEntier, TexteNumeriqueEtSigne) {
  struct Cas {
    QString texte;
    bool numerique, signe;
  };
  for (const Cas& c :
       {Cas{u""_qs, false, true}, Cas{u"0"_qs, true, true}, Cas{u"007"_qs, true, true}, Cas{u"-"_qs, true, true},
        Cas{u"-12"_qs, true, true}, Cas{u"1-2"_qs, false, false}, Cas{u"--1"_qs, false, false},
        Cas{u"12-"_qs, false, false}, Cas{u"12a"_qs, false, true}, Cas{u" 12"_qs, false, true},
        Cas{u"+12"_qs, false, true}, Cas{QString(QChar(0x0663)), false, true}}) {  // an Arabic-Indic digit
    EXPECT_EQ(TReglesEditEntier::TexteNumerique(c.texte), c.numerique) << c.texte.toStdString();
    EXPECT_EQ(TReglesEditEntier::SigneValide(c.texte), c.signe) << c.texte.toStdString();
  }
  EXPECT_EQ(TReglesEditEntier::LireEntier(u"2147483647"_qs), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(TReglesEditEntier::LireEntier(u"2147483648"_qs), std::nullopt);
  EXPECT_EQ(TReglesEditEntier::LireEntier(u"-2147483649"_qs), std::nullopt);
  EXPECT_EQ(TReglesEditEntier::LireEntier(u"000000000000000000042"_qs), 42);
  EXPECT_EQ(TReglesEditEntier::LireEntier(u"-"_qs), std::nullopt);
}

TEST(ReglesEditEntier, TexteIndefiniSansEgardALaCasse) {
  TReglesEditEntier regles;
  for (const auto& [texte, indefini] :
       {std::pair{u"XXX"_qs, true}, {u"xXx"_qs, true}, {u"XXX "_qs, false}, {u""_qs, false}, {u"0"_qs, false}})
    EXPECT_EQ(regles.TexteEstIndefini(texte), indefini) << texte.toStdString();
}

TEST(ReglesEditEntier, LongueurCompatibleSelonLesBornes) {
  struct Cas {
    const char* nom;
    bool negatif;
    int32_t minimum, maximum;
    QString texte;
    bool compatible;
  };
  for (const Cas& c : {
           Cas{"0..100: three characters", false, 0, 100, u"100"_qs, true},
           Cas{"0..100: leading zeros count", false, 0, 100, u"007"_qs, true},
           Cas{"0..100: four are too many", false, 0, 100, u"1000"_qs, false},
           Cas{"0..100: 999 fits the length", false, 0, 100, u"999"_qs, true},
           Cas{"-50..100: the minimum limits negatives", true, -50, 100, u"-50"_qs, true},
           Cas{"-50..100: -100 is one too long", true, -50, 100, u"-100"_qs, false},
           Cas{"-50..100: the maximum limits positives", true, -50, 100, u"100"_qs, true},
           Cas{"-50..100: 1000 too long", true, -50, 100, u"1000"_qs, false},
           Cas{"-5..-1: the minimum limits every number", true, -5, -1, u"12"_qs, true},
           Cas{"-5..-1: three characters too many", true, -5, -1, u"123"_qs, false},
           Cas{"a lone sign does not read: true", true, -5, 100, u"-"_qs, true},
           Cas{"not numeric: true", false, 0, 100, u"12345a"_qs, true},
           Cas{"no bounds: any length", false, 3, 3, u"123456789012"_qs, true},
           Cas{"past 32 bits does not read: true", true, std::numeric_limits<int32_t>::min(),
               std::numeric_limits<int32_t>::max(), u"9999999999"_qs, true},
       }) {
    EXPECT_EQ(Regles(c.negatif, c.minimum, c.maximum).LongueurCompatible(c.texte), c.compatible) << c.nom;
  }
}

TEST(ReglesEditEntier, CaractereAutoriseEtTexteResultant) {
  struct Cas {
    const char* nom;
    bool negatif;
    int32_t minimum, maximum;
    QString saisie, texte;
    int debut, longueur;
    bool accepte;
  };
  for (const Cas& c : {
           Cas{"a digit", false, 0, 0, u"5"_qs, u"12"_qs, 2, 0, true},
           Cas{"a letter", true, 0, 0, u"a"_qs, u"12"_qs, 2, 0, false},
           Cas{"a sign where negatives are off", false, 0, 0, u"-"_qs, u""_qs, 0, 0, false},
           Cas{"0..100 forced them off", true, 0, 100, u"-"_qs, u""_qs, 0, 0, false},
           Cas{"a sign first", true, 0, 0, u"-"_qs, u"12"_qs, 0, 0, true},
           Cas{"a sign after a digit", true, 0, 0, u"-"_qs, u"12"_qs, 1, 0, false},
           Cas{"a second sign", true, 0, 0, u"-"_qs, u"-12"_qs, 0, 0, false},
           Cas{"a sign over the selected sign", true, 0, 0, u"-"_qs, u"-12"_qs, 0, 1, true},
           Cas{"0..100: a fourth digit", false, 0, 100, u"1"_qs, u"100"_qs, 3, 0, false},
           Cas{"0..100: a digit over a selection", false, 0, 100, u"5"_qs, u"100"_qs, 1, 2, true},
           Cas{"-50..100: -100 refused", true, -50, 100, u"0"_qs, u"-10"_qs, 3, 0, false},
           Cas{"a digit over the selected undefined text", false, 0, 0, u"7"_qs, u"XXX"_qs, 0, 3, true},
           Cas{"Backspace always passes", false, 0, 100, QString(QChar(8)), u"100"_qs, 3, 0, true},
           Cas{"the paste key is not a character", false, 0, 100, QString(QChar(22)), u"1"_qs, 1, 0, true},
           Cas{"a position out of the text is clamped", false, 0, 100, u"1"_qs, u"10"_qs, 9, 4, true},
       }) {
    EXPECT_EQ(Regles(c.negatif, c.minimum, c.maximum).ToucheAcceptee(c.saisie, c.texte, c.debut, c.longueur), c.accepte)
        << c.nom;
  }
}

TEST(ReglesEditEntier, ChangementDuTexte) {
  struct Cas {
    const char* nom;
    bool vide;
    QString texte;
    std::optional<QString> remplacement;
    int32_t valeur;
  };
  for (const Cas& c : {
           Cas{"a number becomes the value", false, u"-42"_qs, std::nullopt, -42},
           Cas{"letters give the value back", false, u"12a"_qs, u"7"_qs, 7},
           Cas{"past 32 bits: the value back", false, u"99999999999"_qs, u"7"_qs, 7},
           Cas{"a lone sign is being typed", false, u"-"_qs, std::nullopt, 7},
           Cas{"empty without the empty flag keeps the value", false, u""_qs, std::nullopt, 7},
           Cas{"empty with it means 0", true, u""_qs, std::nullopt, 0},
           Cas{"the undefined text read as letters", false, u"XXX"_qs, u"7"_qs, 7},
       }) {
    TReglesEditEntier regles = Regles(true, 7, 7);
    ASSERT_EQ(regles.Changement(u"7"_qs), std::nullopt);
    regles.SetVideAutorise(c.vide);
    EXPECT_EQ(regles.Changement(c.texte), c.remplacement) << c.nom;
    EXPECT_EQ(regles.Valeur(), c.valeur) << c.nom;
  }
  TReglesEditEntier bornes = Regles(false, 0, 100);
  EXPECT_EQ(bornes.Changement(u"1000"_qs), u"0"_qs) << "a pasted text too long for the bounds";
}

// The edit with its beeps counted.
class TEditEntierEssai : public TOvEditEntier {
 public:
  using TOvEditEntier::TOvEditEntier;
  int Bips = 0;
  int Changements = 0;

 protected:
  void Bip() override { ++Bips; }
};

class EditEntier : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* disposition = new QVBoxLayout(&dialogue_);
    edit_ = new TEditEntierEssai(&dialogue_);
    suivant_ = new QPushButton(u"Suivant"_qs, &dialogue_);
    suivant_->setDefault(true);
    disposition->addWidget(edit_);
    disposition->addWidget(suivant_);
    QObject::connect(suivant_, &QPushButton::clicked, [this] { ++clics_; });
    edit_->OnChange = [this](QObject*) { ++edit_->Changements; };
    dialogue_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogue_));
    dialogue_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogue_));
    edit_->setFocus();
  }

  void PerdreFocus() {
    QFocusEvent sortie(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit_, &sortie);
  }

  void Coller(const QString& texte) {
    QApplication::clipboard()->setText(texte);
    QTest::keyClick(edit_, Qt::Key_V, Qt::ControlModifier);
  }

  QDialog dialogue_;
  TEditEntierEssai* edit_ = nullptr;
  QPushButton* suivant_ = nullptr;
  int clics_ = 0;
};

TEST_F(EditEntier, AlignementEtValeursDeDepart) {
  EXPECT_EQ(edit_->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  EXPECT_EQ(edit_->Valeur(), 0);
  EXPECT_FALSE(edit_->BornesDefinies());
  EXPECT_FALSE(edit_->NegatifAutorise());
  EXPECT_EQ(edit_->TexteIndefini(), u"XXX"_qs);
  EXPECT_TRUE(edit_->EstVide());
}

TEST_F(EditEntier, CaracteresTapesRefusesAvecUnBip) {
  edit_->SetBornes(true, 0, 100);
  QTest::keyClicks(edit_, u"1a-2.05"_qs);
  EXPECT_EQ(edit_->text(), u"120"_qs) << "letters, signs and a fourth digit dropped";
  EXPECT_EQ(edit_->Bips, 4);
  EXPECT_EQ(edit_->Valeur(), 120) << "the range is the field's to check";
  EXPECT_FALSE(edit_->ValeurValide());
  QTest::keyClick(edit_, Qt::Key_Backspace);
  EXPECT_EQ(edit_->Valeur(), 12);
  EXPECT_EQ(edit_->Bips, 4);

  edit_->SetBornes(true, -50, 100);
  edit_->clear();
  QTest::keyClicks(edit_, u"-5-0"_qs);
  EXPECT_EQ(edit_->text(), u"-50"_qs);
  EXPECT_EQ(edit_->Valeur(), -50);
  QTest::keyClick(edit_, Qt::Key_0);
  EXPECT_EQ(edit_->text(), u"-50"_qs) << "-500 is longer than the minimum";
  EXPECT_EQ(edit_->Bips, 6);
}

TEST_F(EditEntier, CollageIlliblesRemplacesParLaValeur) {
  edit_->SetValeur(34);
  edit_->selectAll();
  Coller(u"12a"_qs);
  EXPECT_EQ(edit_->text(), u"34"_qs);
  EXPECT_EQ(edit_->Valeur(), 34);

  edit_->selectAll();
  Coller(u"99999999999"_qs);
  EXPECT_EQ(edit_->text(), u"34"_qs) << "no number past 32 bits left on screen";
  EXPECT_EQ(edit_->Valeur(), 34);

  edit_->SetBornes(true, 0, 0);
  edit_->selectAll();
  Coller(u"-2147483648"_qs);
  EXPECT_EQ(edit_->Valeur(), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(edit_->text(), u"-2147483648"_qs);
  EXPECT_EQ(edit_->Bips, 0) << "a paste is not a typed character";
}

TEST_F(EditEntier, PerteDuFocusReecritLaValeur) {
  edit_->SetBornes(true, 0, 0);
  QTest::keyClicks(edit_, u"007"_qs);
  PerdreFocus();
  EXPECT_EQ(edit_->text(), u"7"_qs);

  edit_->setFocus();
  edit_->selectAll();
  QTest::keyClicks(edit_, u"-"_qs);
  EXPECT_EQ(edit_->text(), u"-"_qs);
  EXPECT_EQ(edit_->Valeur(), 7);
  PerdreFocus();
  EXPECT_EQ(edit_->text(), u"7"_qs) << "a lone sign becomes the last value";

  edit_->clear();
  EXPECT_EQ(edit_->Valeur(), 7);
  PerdreFocus();
  EXPECT_EQ(edit_->text(), u"7"_qs) << "without the empty flag the value shows again";
  edit_->SetVideAutorise(true);
  edit_->clear();
  EXPECT_TRUE(edit_->EstVide());
  EXPECT_EQ(edit_->Valeur(), 0);
}

TEST_F(EditEntier, ValeurIndefinie) {
  edit_->SetValeur(12);
  const int changements = edit_->Changements;
  edit_->SetIndefini();
  EXPECT_EQ(edit_->text(), u"XXX"_qs);
  EXPECT_EQ(edit_->Valeur(), 0);
  EXPECT_TRUE(edit_->EstIndefini());
  EXPECT_FALSE(edit_->EstVide());
  EXPECT_EQ(edit_->Changements, changements + 1) << "told, not handled";
  PerdreFocus();
  EXPECT_EQ(edit_->text(), u"XXX"_qs) << "survives focus loss";

  edit_->SetIndefini(u"Néant"_qs);
  EXPECT_EQ(edit_->TexteIndefini(), u"Néant"_qs);
  EXPECT_TRUE(edit_->EstIndefini());
  edit_->setText(u"NÉANT"_qs);
  EXPECT_EQ(edit_->text(), u"0"_qs) << "a typed undefined text is letters";
  edit_->SetIndefini(u"Néant"_qs);
  edit_->SetIndefini({});
  EXPECT_EQ(edit_->TexteIndefini(), u"Néant"_qs) << "an empty text keeps the undefined text";

  edit_->SetIndefini();
  edit_->setFocus();
  edit_->selectAll();
  QTest::keyClick(edit_, Qt::Key_7);
  EXPECT_EQ(edit_->text(), u"7"_qs) << "a digit over the selected undefined text";
  edit_->SetIndefini();
  edit_->end(false);
  QTest::keyClick(edit_, Qt::Key_7);
  EXPECT_EQ(edit_->text(), u"0"_qs) << "a digit after it reads as nothing";
}

TEST_F(EditEntier, ToucheVoulues) {
  for (const auto& [touche, nom] : {std::pair{Qt::Key_Tab, "Tab"},
                                    {Qt::Key_Backtab, "Shift+Tab"},
                                    {Qt::Key_Return, "Return"},
                                    {Qt::Key_Escape, "Escape"},
                                    {Qt::Key_Up, "Up"},
                                    {Qt::Key_Down, "Down"}}) {
    QTest::keyClick(edit_, touche);
    EXPECT_TRUE(edit_->hasFocus()) << nom;
    EXPECT_TRUE(dialogue_.isVisible()) << nom;
  }
  EXPECT_EQ(clics_, 0) << "Return did not reach the default button";
  edit_->setText(u"12"_qs);
  edit_->setCursorPosition(2);
  QTest::keyClick(edit_, Qt::Key_Left);
  EXPECT_EQ(edit_->cursorPosition(), 1) << "the arrows still move the caret";
}

}  // namespace
}  // namespace orvane
