// The IP range dialog's widgets: its texts, block mode at opening, a block
// typed in place, the panels and "Valider" following the mode, and the
// fields that Initialiser fills, the panels filling the client area.
#include "pages/ecrans/fiche_ajoute_plage_ip.h"

#include "pages/ecrans/tests/geometrie_essai.h"
#include "testing/application_essai.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/list_box.h"
#include "ui/controls/saisie_en_place.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <functional>
#include <vector>

namespace orvane {
namespace {

// Types the text into the in-place input as soon as it opens, then Return.
void TaperDansLaSaisie(const QString& texte) {
  // The timer is armed before the input exists, because the call that opens the input returns only
  // once it is closed. It is on the heap since it must outlive this function.
  auto* minuterie = new QTimer;
  minuterie->setInterval(1);
  QObject::connect(minuterie, &QTimer::timeout, [minuterie, texte] {
    QLineEdit* champ = ChampSaisieEnCours();
    // No input is open yet, so the timer keeps running and looks again at the next tick.
    if (!champ) return;
    // Stopped before Return is sent, so that a tick during its handling cannot type the text
    // again. The deletion is deferred because this code runs inside the timer's own signal.
    minuterie->stop();
    minuterie->deleteLater();
    champ->setText(texte);
    QKeyEvent retour(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(champ, &retour);
  });
  minuterie->start();
}

// One dialog goes through the whole sequence, so the order matters: the block typed first must
// still be there when the range mode has been visited and left.
TEST(FicheAjoutePlageIP, TextsModesAndABlockTypedInPlace) {
  TFicheAjoutePlageIP fiche;
  fiche.show();
  EXPECT_EQ(fiche.windowTitle(), u"Configuration des IP autorisées"_qs);
  EXPECT_EQ(fiche.BtnOk()->Caption(), u"Valider"_qs);
  EXPECT_EQ(fiche.BtnAnnuler()->Caption(), u"Annuler"_qs);
  EXPECT_EQ(fiche.RadioBloc()->Caption(), u"Par bloc"_qs);
  EXPECT_EQ(fiche.RadioPlage()->Caption(), u"Par plage"_qs);
  EXPECT_TRUE(fiche.RadioBloc()->Checked());
  EXPECT_TRUE(fiche.PanelBloc()->isVisible());
  EXPECT_FALSE(fiche.PanelPlage()->isVisible());
  // Without an address there is nothing to validate and no mask to choose from, so both controls
  // start disabled.
  EXPECT_FALSE(fiche.BtnOk()->isEnabled());
  EXPECT_FALSE(fiche.ComboMasque()->isEnabled());
  EXPECT_FALSE(fiche.LabelIndication()->isVisible());
  EXPECT_EQ(fiche.EditAdresseBloc()->toolTip(), u"Saisir la première adresse du bloc"_qs);

  // Must come before SurClic, which does not return until the input it opens is closed.
  TaperDansLaSaisie(u"192.168.1.0/24"_qs);
  fiche.EditAdresseBloc()->SurClic();
  EXPECT_EQ(fiche.EditAdresseBloc()->Text(), u"192.168.1.0"_qs);
  EXPECT_TRUE(fiche.ComboMasque()->isEnabled());
  // Nine is the number of prefix lengths from /24 to /32, both included.
  EXPECT_EQ(fiche.ComboMasque()->count(), 9);
  EXPECT_EQ(fiche.ComboMasque()->currentText(), u"/24;255.255.255.0;(Adresse classe C)"_qs);
  EXPECT_EQ(fiche.ComboMasque()->property("tag").toInt(), 32);
  EXPECT_TRUE(fiche.LabelIndication()->isVisible());
  EXPECT_EQ(fiche.LabelIndication()->Caption(),
            u"Les adresses allant de 192.168.1.0 à 192.168.1.255 seront autorisées à se connecter au serveur à "
            u"distance."_qs);
  EXPECT_TRUE(fiche.BtnOk()->isEnabled());

  // "Valider" depends on the mode shown: the valid block does not count here, and the range has no
  // bounds yet.
  fiche.RadioPlage()->click();
  EXPECT_FALSE(fiche.PanelBloc()->isVisible());
  EXPECT_TRUE(fiche.PanelPlage()->isVisible());
  EXPECT_FALSE(fiche.BtnOk()->isEnabled());
  EXPECT_FALSE(fiche.EditFinPlage()->isEnabled());
  EXPECT_FALSE(fiche.ListeBlocsPlage()->isVisible());
  TaperDansLaSaisie(u"10.0.0.5"_qs);
  fiche.EditDebutPlage()->SurClic();
  EXPECT_EQ(fiche.EditFinPlage()->Text(), u"10.0.0.6"_qs);
  EXPECT_TRUE(fiche.EditFinPlage()->isEnabled());
  EXPECT_TRUE(fiche.ListeBlocsPlage()->isVisible());
  EXPECT_EQ(fiche.LabelBlocsPlage()->Caption(), u"Plages d'adresses IP converties en blocs"_qs);
  EXPECT_EQ(fiche.ListeBlocsPlage()->count(), 2);
  EXPECT_TRUE(fiche.BtnOk()->isEnabled());

  // Back in block mode, the address typed earlier is still held, so "Valider" is enabled again
  // without any new input.
  fiche.RadioBloc()->click();
  EXPECT_TRUE(fiche.PanelBloc()->isVisible());
  EXPECT_TRUE(fiche.BtnOk()->isEnabled());
  // An ASSERT, as the next line indexes the first element.
  ASSERT_EQ(fiche.Resultat().size(), 1u);
  EXPECT_EQ(fiche.Resultat()[0].EnChaine(), u"192.168.1.0/24"_qs);
}

// A refused address: "Adresse invalide" is shown while the typed text
// stays in the input, all selected, the focus on it; the corrected text is
// then taken. Each address field, the range's end of another family too.
TEST(FicheAjoutePlageIP, ARefusedAddressStaysSelectedWithTheMessage) {
  // ouvrir opens the input and blocks until it closes; champ then reads back the edit that must
  // hold attendu.
  struct Cas {
    const char* nom;
    std::function<void(TFicheAjoutePlageIP&)> ouvrir;
    QString refuse;
    QString corrige;
    std::function<QString(const TFicheAjoutePlageIP&)> champ;
    QString attendu;
  };
  const std::vector<Cas> cas = {
      {"bloc", [](TFicheAjoutePlageIP& f) { f.SaisirAdresseBloc(); }, u"192.168.1.300"_qs, u"10.0.0.0/8"_qs,
       [](const TFicheAjoutePlageIP& f) { return f.EditAdresseBloc()->Text(); }, u"10.0.0.0"_qs},
      {"début de plage", [](TFicheAjoutePlageIP& f) { f.SaisirBornePlage(true); }, u"10.0.0.256"_qs, u"10.0.0.5"_qs,
       [](const TFicheAjoutePlageIP& f) { return f.EditDebutPlage()->Text(); }, u"10.0.0.5"_qs},
      {"fin d'une autre famille", [](TFicheAjoutePlageIP& f) { f.SaisirBornePlage(false); }, u"fe80::1"_qs,
       u"10.0.0.12"_qs, [](const TFicheAjoutePlageIP& f) { return f.EditFinPlage()->Text(); }, u"10.0.0.12"_qs},
  };
  TFicheAjoutePlageIP fiche;
  fiche.show();
  // Gives both bounds an IPv4 address before the cases run, which the end's family check needs.
  fiche.Initialiser(TypeAdresseIP::FromString(u"10.0.0.1"));
  fiche.ChangerMode(TModeleAjoutePlageIP::mpiPlage);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // A new recorder for each case, so that the count at the end concerns this case alone.
    test::TMessagesProgramme messages;
    // 0: nothing typed yet; 1: the refused text was sent; 2: the corrected one was sent.
    int etape = 0;
    QTimer minuterie;
    minuterie.setInterval(1);
    // Unlike TaperDansLaSaisie, this timer is not stopped after the first entry, as it must type
    // twice. The captures by reference hold because the timer dies with the iteration.
    QObject::connect(&minuterie, &QTimer::timeout, [&] {
      QLineEdit* champ = ChampSaisieEnCours();
      if (!champ) return;
      // The same input is seen again after the refusal, before the corrected text replaces its
      // content.
      if (etape == 1) {
        EXPECT_EQ(messages->Messages, QStringList{u"0||Adresse invalide"_qs});
        EXPECT_EQ(champ->text(), c.refuse);
        EXPECT_EQ(champ->selectedText(), c.refuse);
        EXPECT_TRUE(champ->hasFocus());
      }
      // Both texts have been sent, so later ticks must leave the input alone.
      if (etape > 1) return;
      champ->setText(etape == 0 ? c.refuse : c.corrige);
      // Advanced before Return is sent, so that a tick fired while the key is being handled
      // already sees the new step.
      ++etape;
      QKeyEvent retour(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QApplication::sendEvent(champ, &retour);
    });
    minuterie.start();
    c.ouvrir(fiche);
    // Checks that both texts were really typed; the input could otherwise have closed at the first
    // one.
    EXPECT_EQ(etape, 2);
    EXPECT_EQ(c.champ(fiche), c.attendu);
    // Still a single message: the corrected text raised none.
    EXPECT_EQ(messages->Messages.size(), 1);
  }
}

TEST(FicheAjoutePlageIP, InitialiserFillsBothModes) {
  TFicheAjoutePlageIP fiche;
  fiche.Initialiser(TypeAdresseIP::FromString(u"10.1.0.0/16"));
  EXPECT_EQ(fiche.EditAdresseBloc()->Text(), u"10.1.0.0"_qs);
  EXPECT_EQ(fiche.ComboMasque()->currentText(), u"/16;255.255.0.0;(Adresse classe B)"_qs);
  EXPECT_EQ(fiche.EditDebutPlage()->Text(), u"10.1.0.0"_qs);
  EXPECT_EQ(fiche.EditFinPlage()->Text(), u"10.1.255.255"_qs);
  EXPECT_TRUE(fiche.BtnOk()->isEnabled());
}

// In each mode the visible panel fills the dialog's client area within its
// margins, the buttons at its bottom, the range's list down to the panel's
// bottom, nothing beyond the dialog.
TEST(FicheAjoutePlageIP, PanelsFillTheClientArea) {
  TFicheAjoutePlageIP fiche;
  fiche.Initialiser(TypeAdresseIP::FromString(u"10.1.0.0/16"));
  fiche.show();
  // The tolerance, 24 pixels, used for each margin checked below.
  constexpr int32_t kMarges = 3 * 8;
  for (const auto mode : {TModeleAjoutePlageIP::mpiBloc, TModeleAjoutePlageIP::mpiPlage}) {
    SCOPED_TRACE(static_cast<int>(mode));
    fiche.ChangerMode(mode);
    QWidget* panneau = mode == TModeleAjoutePlageIP::mpiBloc ? fiche.PanelBloc() : fiche.PanelPlage();
    // The panel's position is relative to its own parent, so it is mapped to the dialog before
    // being compared with the dialog's size.
    const QRect r(panneau->mapTo(&fiche, QPoint(0, 0)), panneau->size());
    EXPECT_LE(r.left(), kMarges);
    EXPECT_GE(r.right(), fiche.width() - kMarges);
    // The panel may stop at most 24 pixels above the top of the buttons.
    EXPECT_GE(r.bottom(), test::YDans(fiche.BtnOk(), &fiche) - kMarges);
    EXPECT_GE(r.height(), fiche.height() / 2);
    EXPECT_GE(test::YDans(fiche.BtnOk(), &fiche) + fiche.BtnOk()->height(), fiche.height() - kMarges);
    if (mode == TModeleAjoutePlageIP::mpiPlage) {
      ASSERT_TRUE(fiche.ListeBlocsPlage()->isVisibleTo(&fiche));
      // y() is relative to the list's parent, hence the comparison with the panel's height and not
      // the dialog's.
      EXPECT_GE(fiche.ListeBlocsPlage()->y() + fiche.ListeBlocsPlage()->height(), panneau->height() - kMarges);
    }
    // Both helpers return the list of offending widgets, so a failure prints which ones they are.
    EXPECT_EQ(test::ControlesHorsDuParent(&fiche), QStringList());
    EXPECT_EQ(test::LibellesCoupes(&fiche), QStringList());
  }
}

}  // namespace
}  // namespace orvane
