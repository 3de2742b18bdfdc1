#include "ui/controls/edit_masque.h"

#include "foundation/values/masque_saisie.h"
#include "foundation/values/telephone.h"
#include "testing/ecrans/minuterie_essai.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/bases/ecrans.h"

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace orvane {
namespace {

using test::TMinuterieEssai;

TFormatSettings Reglages(const QString& formatDate, const QString& separateurDate) {
  TFormatSettings reglages = ReglagesRegionauxCourants();
  reglages.ShortDateFormat = formatDate;
  reglages.DateSeparator = separateurDate;
  reglages.TimeSeparator = u":"_qs;
  return reglages;
}

void Taper(QWidget* cible, const QString& texte) {
  for (QChar c : texte) {
    QKeyEvent appui(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(cible, &appui);
  }
}

TEST(EditMasque, TraductionDesMasques) {
  const TFormatSettings francais = Reglages(u"dd/MM/yyyy"_qs, u"/"_qs);
  const TFormatSettings iso = Reglages(u"yyyy-MM-dd"_qs, u"-"_qs);
  struct Cas {
    const char* nom;
    QString masque;
    TFormatSettings reglages;
    QString attendu;
    bool droite, litteraux;
    QChar blanc;
  };
  const std::vector<Cas> cas = {
      {"téléphone", MasqueSaisieNumeroTelephone(), francais, u"00 00 00 00 00 00;\u2013"_qs, true, false, u'\u2013'},
      {"date jour d'abord", MasquesSaisieDate(francais).Masque, francais, u"09/09/9999;0"_qs, true, true, u'0'},
      {"date année d'abord", MasquesSaisieDate(iso).Masque, iso, u"9999-09-09;0"_qs, true, true, u'0'},
      {"indicatif pays", u"+999;1;_"_qs, francais, u"+000;_"_qs, false, true, u'_'},
      {"chaque caractère", u"LlAaCc09#"_qs, francais, u"AaNnXx90#;_"_qs, false, true, u'_'},
      {"casse et littéraux", u">LL<ll<>c\\A\\9x"_qs, francais, u">AA<aa!x\\A\\9\\x;_"_qs, false, true, u'_'},
      {"séparateurs et blanc", u"00:00_0/0;0; "_qs, iso, u"99:99 9-9; "_qs, false, false, u' '},
  };
  for (const Cas& c : cas) {
    const TMasqueQt m = TraduireMasque(c.masque, c.reglages);
    EXPECT_EQ(m.Masque, c.attendu) << c.nom;
    EXPECT_EQ(m.AligneADroite, c.droite) << c.nom;
    EXPECT_EQ(m.ConserveLitteraux, c.litteraux) << c.nom;
    EXPECT_EQ(m.Blanc, c.blanc) << c.nom;
  }
}

TEST(EditMasque, TextesTapes) {
  const TFormatSettings francais = Reglages(u"dd/MM/yyyy"_qs, u"/"_qs);
  struct Cas {
    const char* nom;
    QString masque;
    QString tape;
    QString affiche, valeur;
    bool acceptable;
  };
  const std::vector<Cas> cas = {
      {"téléphone complet", MasqueSaisieNumeroTelephone(), u"061234567890"_qs, u"06 12 34 56 78 90"_qs,
       u"061234567890"_qs, true},
      {"téléphone court", MasqueSaisieNumeroTelephone(), u"0612"_qs,
       u"06 12 \u2013\u2013 \u2013\u2013 \u2013\u2013 \u2013\u2013"_qs, u"0612"_qs, true},
      {"les lettres refusées", MasqueSaisieNumeroTelephone(), u"0a6"_qs,
       u"06 \u2013\u2013 \u2013\u2013 \u2013\u2013 \u2013\u2013 \u2013\u2013"_qs, u"06"_qs, true},
      {"date complète", MasquesSaisieDate(francais).Masque, u"25122026"_qs, u"25/12/2026"_qs, u"25/12/2026"_qs, true},
      // The date's blank is "0", which Qt takes for typed digits: the date
      // field checks its value itself (OnValidation).
      {"date sans année", MasquesSaisieDate(francais).Masque, u"2512"_qs, u"25/12/0000"_qs, u"25/12/0000"_qs, true},
      {"heure incomplète", u"00:00;1;_"_qs, u"12"_qs, u"12:__"_qs, u"12:__"_qs, false},
      {"indicatif pays", u"+999;1;_"_qs, u"33"_qs, u"+33_"_qs, u"+33_"_qs, true},
  };
  for (const Cas& c : cas) {
    TOvEditMask edit;
    edit.SetEditMask(c.masque);
    edit.setCursorPosition(0);
    Taper(&edit, c.tape);
    EXPECT_EQ(edit.displayText(), c.affiche) << c.nom;
    EXPECT_EQ(edit.Text(), c.valeur) << c.nom;
    EXPECT_EQ(edit.hasAcceptableInput(), c.acceptable) << c.nom;
  }
}

class EditMasqueAffiche : public ::testing::Test {
 protected:
  void SetUp() override {
    fiche_.setGeometry(100, 100, 500, 200);
    autre_ = new QLineEdit(&fiche_);
    autre_->setGeometry(10, 100, 100, 20);
    auto minuterie = std::make_unique<TMinuterieEssai>();
    minuterie_ = minuterie.get();
    edit_ = new TOvEditMask(&fiche_, std::move(minuterie), [] { return TypeInstantCompteur(1000); });
    edit_->setGeometry(10, 10, 150, 20);
    fiche_.show();
    fiche_.activateWindow();
    edit_->setFocus();
    QApplication::processEvents();
  }
  void Quitter() {
    autre_->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
  }

  TEcransFixes ecrans_{{QRect(0, 0, 1600, 900)}};
  QWidget fiche_;
  QLineEdit* autre_ = nullptr;
  TOvEditMask* edit_ = nullptr;
  TMinuterieEssai* minuterie_ = nullptr;
};

TEST_F(EditMasqueAffiche, AspectEtBouton) {
  EXPECT_EQ(edit_->height(), 20);
  EXPECT_EQ(edit_->CouleurCadre(), CouleurSelection());
  EXPECT_TRUE(edit_->font().bold());
  EXPECT_NE(edit_->palette().color(QPalette::Base), CouleurQt(CouleurFondSaisie(true)));
  // Releasing the button leaves the focus where it is.
  int relache = 0;
  edit_->OnButtonUp = [&](QObject*) { ++relache; };
  edit_->DefinirBouton(u"\uF073"_qs, clNone);
  autre_->setFocus();
  QApplication::processEvents();
  ecrans_.SetPositionSouris(edit_->mapToGlobal(edit_->RectangleBouton().center()));
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    const QPoint point = edit_->RectangleBouton().center();
    QMouseEvent evenement(type, point, edit_->mapToGlobal(point), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(edit_, &evenement);
    QApplication::processEvents();
  }
  EXPECT_EQ(relache, 1);
  EXPECT_TRUE(autre_->hasFocus());
  // No placeholder and no refused-key tip.
  edit_->setFocus();
  QApplication::processEvents();
  edit_->SetTexteIndicatif(u"jj/mm/aaaa"_qs);
  EXPECT_FALSE(edit_->IndicatifAffiche());
  edit_->setReadOnly(true);
  Taper(edit_, u"a"_qs);
  EXPECT_FALSE(edit_->InfoBulleAffichee());
  // The tip: 20 beyond the field's right end.
  edit_->AfficherInfoBulle(u"Date incorrecte"_qs);
  ASSERT_NE(edit_->InfoBulle(), nullptr);
  EXPECT_EQ(edit_->InfoBulle()->pos(), edit_->mapToGlobal(QPoint(2, 2)) + QPoint(edit_->width() + 20, -2));
}

TEST_F(EditMasqueAffiche, ValidationEnSortant) {
  edit_->SetEditMask(u"00:00;1;_"_qs);
  // Unchanged: never checked.
  Quitter();
  EXPECT_TRUE(autre_->hasFocus());

  // Changed and incomplete: the focus comes back, with the reason.
  edit_->setFocus();
  QApplication::processEvents();
  edit_->setCursorPosition(0);
  Taper(edit_, u"25"_qs);
  Quitter();
  EXPECT_TRUE(edit_->hasFocus());
  ASSERT_TRUE(edit_->InfoBulleAffichee());
  EXPECT_EQ(edit_->InfoBulle()->text(), SSaisieMasqueInvalide.Charger());
  // Escape gives back the text it had.
  QKeyEvent echap(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(edit_, &echap);
  EXPECT_FALSE(edit_->isModified());
  Quitter();
  EXPECT_TRUE(autre_->hasFocus());

  // The validation event decides alone.
  for (const bool reponse : {true, false}) {
    int appels = 0;
    edit_->OnValidation = [&](TOvCustomMaskEdit* champ, bool& valide) {
      EXPECT_EQ(champ, edit_);
      EXPECT_FALSE(valide);
      ++appels;
      valide = reponse;
    };
    edit_->setFocus();
    QApplication::processEvents();
    edit_->setCursorPosition(0);
    Taper(edit_, u"2"_qs);
    Quitter();
    EXPECT_EQ(appels, 1) << reponse;
    EXPECT_EQ(autre_->hasFocus(), reponse) << reponse;
    edit_->setModified(false);
  }
}

}  // namespace
}  // namespace orvane
