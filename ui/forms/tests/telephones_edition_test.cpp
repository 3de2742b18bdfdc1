/*
 * Checks the editor that stacks one telephone row per kind under a title, then a row on its own. A
 * new number or scale marks the layout as needed, and it is settled once events are processed, so
 * the tests call TraiterEvenements between a change and the sizes they check. Typed digits reach
 * the fields as key presses and come back through the callbacks, which the fixture logs as text in
 * evenements_. Values set by code reach the fields too, but must leave that log empty.
 */
#include "ui/forms/choix/telephones_edition.h"

#include "testing/ecrans/evenements_essai.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/edit_masque.h"
#include "ui/drawing/bases/alignement.h"
#include "ui/drawing/skin/mise_a_echelle.h"

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

using test::TraiterEvenements;

class EditeurTelephones : public ::testing::Test {
 protected:
  void SetUp() override {
    fenetre_.resize(600, 400);
    editeur_ = new TOvTelephonesEdit(&fenetre_);
    // An entry holds the kind as a number, 1 for TGTMobile and 2 for TGTBureau, then the field's
    // new text.
    editeur_->NumeroDuGenreChanged = [this](TypeGenreTelephone genre, const QString& valeur) {
      evenements_.append(u"numero %1 %2"_qs.arg(int(genre)).arg(valeur));
    };
    editeur_->IndicatifDuGenreChanged = [this](TypeGenreTelephone genre, const QString& valeur) {
      evenements_.append(u"indicatif %1 %2"_qs.arg(int(genre)).arg(valeur));
    };
    editeur_->AccepteSMSChanged = [this](bool accepte) { evenements_.append(u"sms %1"_qs.arg(accepte)); };
    fenetre_.show();
    TraiterEvenements();
  }

  // Takes digits only, as the key code is Qt::Key_0 plus the digit: '7' gives Qt::Key_7. Each
  // character is a press of its own, so a text of four digits logs four events.
  void Taper(QWidget* cible, const QString& texte) {
    cible->setFocus();
    for (QChar c : texte) {
      QKeyEvent appui(QEvent::KeyPress, Qt::Key_0 + (c.unicode() - u'0'), Qt::NoModifier, QString(c));
      QApplication::sendEvent(cible, &appui);
    }
    TraiterEvenements();
  }
  // isVisibleTo tells whether the row would show if the editor did, so the answer does not depend
  // on the window being on screen. The result follows the order fixe, mobile, bureau, fax.
  std::vector<bool> LignesVisibles() const {
    std::vector<bool> visibles;
    for (TypeGenreTelephone g : {TGTFixe, TGTMobile, TGTBureau, TGTFax})
      visibles.push_back(editeur_->Ligne(g)->isVisibleTo(editeur_));
    return visibles;
  }

  QWidget fenetre_;
  TOvTelephonesEdit* editeur_ = nullptr;
  QStringList evenements_;
};

TEST_F(EditeurTelephones, LignesParGenreEtHauteur) {
  EXPECT_EQ(editeur_->Titre()->Caption(), u"Téléphones"_qs);
  // The row and title heights are read at run time, so the expected totals do not rely on fixed
  // pixel sizes.
  const int32_t ligne = HauteurSaisieStandard();
  const int32_t titre = editeur_->Titre()->height();
  struct Cas {
    const char* nom;
    TypeGenresTelephones genres;
    std::vector<bool> visibles;
    int32_t hauteur;
  };
  // Each kind is one bit at the position of its value, so 0xF asks for all four. A visible row
  // adds its height plus 1 pixel: three rows give titre + 3 * (ligne + 1), and no row leaves the
  // title's height.
  const std::vector<Cas> cas = {
      {"par defaut: fixe, mobile, bureau",
       TOvTelephonesEdit::kGenresParDefaut,
       {true, true, true, false},
       titre + 3 * (ligne + 1)},
      {"le mobile seul", 1u << TGTMobile, {false, true, false, false}, titre + ligne + 1},
      {"les quatre", 0xF, {true, true, true, true}, titre + 4 * (ligne + 1)},
      {"aucun: le titre", 0, {false, false, false, false}, titre},
  };
  for (const Cas& c : cas) {
    editeur_->SetGenreTelephones(c.genres);
    TraiterEvenements();
    EXPECT_FALSE(editeur_->MiseEnPageNecessaire()) << c.nom;
    EXPECT_EQ(LignesVisibles(), c.visibles) << c.nom;
    EXPECT_EQ(editeur_->height(), c.hauteur) << c.nom;
    // The rows stack under the title, in kind order.
    int32_t y = titre;
    for (TypeGenreTelephone g : {TGTFixe, TGTMobile, TGTBureau, TGTFax}) {
      // A hidden row takes no space, so y moves on only past visible ones.
      if (!editeur_->Ligne(g)->isVisibleTo(editeur_)) continue;
      EXPECT_EQ(editeur_->Ligne(g)->y(), y) << c.nom << " " << int(g);
      y += ligne + 1;
    }
  }
  // The width of the widest row; aligned top, only the height follows.
  editeur_->SetGenreTelephones(TOvTelephonesEdit::kGenresParDefaut);
  TraiterEvenements();
  EXPECT_EQ(editeur_->width(), editeur_->Ligne(TGTFixe)->LargeurContenu());
  SetAlign(editeur_, alTop);
  editeur_->SetGenreTelephones(1u << TGTMobile);
  TraiterEvenements();
  EXPECT_EQ(editeur_->height(), titre + ligne + 1);
  // Aligned to the top, the editor takes the window's 600 pixels instead of the width of its rows.
  EXPECT_EQ(editeur_->width(), fenetre_.width());
  // A change of resolution lays the editor out again.
  editeur_->ChangeScale(120, 96);
  EXPECT_TRUE(editeur_->MiseEnPageNecessaire());
  TraiterEvenements();
  EXPECT_FALSE(editeur_->MiseEnPageNecessaire());
}

TEST_F(EditeurTelephones, CaseSMS) {
  // The choice is stored before any box can be seen, and it has to survive while the box is hidden
  // or disabled.
  editeur_->SetAccepteSMS(true);
  TraiterEvenements();
  // Without GestionSMS no row shows it.
  for (TypeGenreTelephone g : {TGTFixe, TGTMobile, TGTBureau, TGTFax})
    EXPECT_FALSE(editeur_->Ligne(g)->CaseSMS()->isVisibleTo(editeur_->Ligne(g))) << int(g);
  editeur_->SetGestionSMS(true);
  TraiterEvenements();
  TOvCheckBox* sms = editeur_->Ligne(TGTMobile)->CaseSMS();
  EXPECT_TRUE(sms->isVisibleTo(editeur_->Ligne(TGTMobile)));
  EXPECT_EQ(sms->Caption(), u"SMS"_qs);
  for (TypeGenreTelephone g : {TGTFixe, TGTBureau, TGTFax})
    EXPECT_FALSE(editeur_->Ligne(g)->CaseSMS()->isVisibleTo(editeur_->Ligne(g))) << int(g);
  // No number yet: disabled and unchecked, whatever the stored choice.
  EXPECT_FALSE(sms->isEnabled());
  EXPECT_FALSE(sms->Checked());
  // The first digit: the stored choice shows.
  Taper(editeur_->Ligne(TGTMobile)->EditNumero(), u"0"_qs);
  EXPECT_TRUE(sms->isEnabled());
  EXPECT_TRUE(sms->Checked());
  // Only the digit is logged: neither the stored choice set by code nor the box becoming checked
  // with it fires AccepteSMSChanged.
  EXPECT_EQ(evenements_, QStringList{u"numero 1 0"_qs});
  // A click changes the choice and tells it.
  sms->SetChecked(false);
  EXPECT_FALSE(editeur_->AccepteSMS());
  EXPECT_EQ(evenements_.last(), u"sms 0"_qs);
  // The width counts the box on the mobile row.
  const auto* mobile = editeur_->Ligne(TGTMobile);
  // QRect::right() is the last pixel inside the field, so adding 1 gives its outer edge, from
  // which the box's width is counted.
  EXPECT_EQ(mobile->LargeurContenu(), mobile->EditNumero()->geometry().right() + 1 + sms->width());
}

TEST_F(EditeurTelephones, EvenementsParGenre) {
  Taper(editeur_->Ligne(TGTBureau)->EditNumero(), u"0145"_qs);
  Taper(editeur_->Ligne(TGTBureau)->EditIndicatif(), u"33"_qs);
  EXPECT_EQ(editeur_->GetNumero(TGTBureau), u"0145"_qs);
  EXPECT_EQ(editeur_->GetIndicatif(TGTBureau), u"33"_qs);
  EXPECT_EQ(editeur_->GetNumero(TGTFixe), QString());
  // Four digits and then two make six events; index 3 is the one with the complete number.
  ASSERT_EQ(evenements_.size(), 6);
  EXPECT_EQ(evenements_[3], u"numero 2 0145"_qs);
  EXPECT_EQ(evenements_.last(), u"indicatif 2 33"_qs);
  // Typing asks for no new layout.
  EXPECT_FALSE(editeur_->MiseEnPageNecessaire());
}

TEST_F(EditeurTelephones, NumerosDefinisParLeCode) {
  struct Cas {
    const char* nom;
    QString valeur;
    bool change;
    QString stocke;
  };
  // The rows run in order, each compared with the digits stored by the one before. Separators are
  // ignored and the last 12 digits are kept: 9900112233445566 has 16, so 9900 is dropped. With
  // 8800 in front the same 12 remain, so nothing changes.
  const std::vector<Cas> cas = {
      {"premier numero", u"01 23 45 67 89"_qs, true, u"0123456789"_qs},
      {"les memes chiffres, tirets", u"01-23-45-67-89"_qs, false, u"0123456789"_qs},
      {"les memes chiffres, sans blancs", u"0123456789"_qs, false, u"0123456789"_qs},
      {"un autre numero", u"01 23 45 67 80"_qs, true, u"0123456780"_qs},
      {"plus de 12 chiffres: les 12 derniers", u"99 0011 2233 4455 66"_qs, true, u"112233445566"_qs},
      {"mêmes 12 derniers chiffres", u"88 0011 2233 4455 66"_qs, false, u"112233445566"_qs},
  };
  for (const Cas& c : cas) {
    // Settles any layout still pending, so that the check after DefinirNumero sees the effect of
    // that call alone.
    TraiterEvenements();
    EXPECT_EQ(editeur_->DefinirNumero(TGTFixe, c.valeur), c.change) << c.nom;
    EXPECT_EQ(editeur_->MiseEnPageNecessaire(), c.change) << c.nom;
    TraiterEvenements();
    EXPECT_EQ(editeur_->GetNumero(TGTFixe), c.stocke) << c.nom;
    EXPECT_EQ(editeur_->Ligne(TGTFixe)->EditNumero()->Text(), c.stocke) << c.nom;
  }
  EXPECT_TRUE(editeur_->DefinirIndicatif(TGTFixe, u"+33"_qs));
  // Without the brackets, the plus sign and the blank this is the 33 already stored, so it does
  // not count as a change.
  EXPECT_FALSE(editeur_->DefinirIndicatif(TGTFixe, u"(+ 33)"_qs));
  TraiterEvenements();
  EXPECT_EQ(editeur_->Ligne(TGTFixe)->EditIndicatif()->Text(), u"33"_qs);
  // Values set by code fire nothing.
  EXPECT_TRUE(evenements_.isEmpty());
}

TEST(TelephoneEdition, TaillesDUneLigne) {
  QWidget fenetre;
  auto* ligne = new TPanelTelephoneEdition(&fenetre, TGTFax);
  fenetre.show();
  TraiterEvenements();
  EXPECT_EQ(ligne->height(), HauteurSaisieStandard());
  // The margin leaves a square as wide as the row is high, plus 3 pixels, and the first field
  // starts right after it.
  EXPECT_EQ(Margins(ligne->EditIndicatif()).Left, HauteurSaisieStandard() + 3);
  EXPECT_EQ(ligne->EditIndicatif()->x(), HauteurSaisieStandard() + 3);
  // right() + 1 is the first pixel past the field; a gap of 3 follows.
  EXPECT_EQ(ligne->EditNumero()->x(), ligne->EditIndicatif()->geometry().right() + 1 + 3);
  EXPECT_EQ(ligne->EditIndicatif()->EditMask(), u"!\\+\\ 999;0; "_qs);
  EXPECT_EQ(ligne->EditNumero()->EditMask(), MasqueSaisieNumeroTelephone());
  EXPECT_TRUE(ligne->font().bold());
  EXPECT_EQ(GlypheGenreTelephone(TGTFax), 0xE936);
  // No SMS box shows on this row, so its content ends with the number field.
  EXPECT_EQ(ligne->LargeurContenu(), ligne->EditNumero()->geometry().right() + 1);
}

}  // namespace
}  // namespace orvane
