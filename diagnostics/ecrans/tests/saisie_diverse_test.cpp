/*
 * Runs the value entry dialog without a user and checks what is shown, what is accepted and what
 * comes back in the value. Saisir starts a pilot, opens the dialog through SaisirValeurProp, and
 * the pilot notes the visible editor, runs the case's action on the frame and presses OK or
 * Cancel; a TPilote carries the instructions in and the observations out. A refusal or a cancel
 * has to leave the caller's value as it was. The last test prepares frames directly, without a
 * dialog, to look at their size.
 */
#include "diagnostics/ecrans/saisie_diverse.h"

#include "serialisation/formatters/encodage_ensembles.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/edit.h"
#include "ui/controls/edit_numerique.h"
#include "ui/forms/dialogues/boites_dialogue.h"

#include <gtest/gtest.h>

#include <QScrollArea>

#include <functional>
#include <vector>

namespace orvane {
namespace {

using TValeur = TProprietes::TypeValeurProp;

// Builds a set value from its member numbers, to serve both as input and as expected result.
TValeur EnsembleSaisieDiverse(std::initializer_list<uint8_t> membres) {
  TValeur v;
  v.TypeProp = TProprietes::tvSet;
  // A member is one bit: its byte is m / 8 and its bit m % 8, so 3 sets bit 3 of byte 0 and 10
  // sets bit 2 of byte 1. The OR keeps members already placed in the same byte.
  for (const uint8_t m : membres) v.VSet[m / 8] = static_cast<uint8_t>(v.VSet[m / 8] | (1u << (m % 8)));
  return v;
}

// Drives the dialog: what the frame shows is noted, the action types, then
// OK (or Cancel).
struct TPilote {
  std::function<void(TFrameDeSaisieDiverse*)> action;
  bool annuler = false;
  // Stays null when neither the combo box nor the text edit is visible, as for a real number or a
  // set shown as boxes.
  QString vu;
  int32_t hauteur = 0;
  size_t cases = 0;
};

// The pilot has to exist before SaisirValeurProp is called: the dialog is handled while that call
// is running, and the call returns only after the button is pressed.
bool Saisir(TValeur& valeur, const QStringList& noms, int32_t basse, TPilote& p) {
  test::TPiloteDialogue pilote([&](QDialog* d) {
    auto* boite = dynamic_cast<TOvCustomBoiteDeDialogue*>(d);
    auto* frame = d->findChild<TFrameDeSaisieDiverse*>();
    if (!boite || !frame) return;
    // Visibility is asked relative to the frame, which tells what the frame chose to show whether
    // or not the dialog is on screen. Reading comes before the action, which would replace the
    // text.
    if (frame->ComboSaisie()->isVisibleTo(frame)) p.vu = frame->ComboSaisie()->currentText();
    if (frame->EditChaine()->isVisibleTo(frame)) p.vu = frame->EditChaine()->text();
    p.hauteur = frame->height();
    p.cases = frame->CasesEnsemble().size();
    if (p.action) p.action(frame);
    // Pressed last, since the dialog has to validate what the action has just typed.
    boite->Bouton(p.annuler ? OvBCancel : OvBOK)->click();
  });
  const bool resultat = SaisirValeurProp(valeur, u"Valeur"_qs, nullptr, noms, basse);
  EXPECT_TRUE(pilote.Execute());
  return resultat;
}

// Each kind read back, or refused with the value left as it was.
TEST(SaisieDiverse, ValeursParGenre) {
  // A case gives the starting value, the names and the number of the first one, then the action;
  // attendu judges the final value, including after a refusal. A null vu means that the displayed
  // text is not checked.
  struct Cas {
    const char* nom;
    TValeur valeur;
    QStringList noms;
    int32_t basse;
    std::function<void(TFrameDeSaisieDiverse*)> action;
    bool annuler;
    bool accepte;
    QString vu;
    std::function<bool(const TValeur&)> attendu;
  };
  const QStringList abc = {u"A"_qs, u"B"_qs, u"C"_qs};
  // A signed enumeration is offset by basse: from 1, the value 2 shows place 1, "B", and choosing
  // place 2 gives 3. A cardinal ignores it: with basse at 5, 0 shows "A" and place 1 gives 1.
  // Integers are held to their type: 3000000000 is above 2147483647 and refused as signed, while
  // 4000000000 fits in an unsigned 32-bit value. "123a" is refused whole, not cut to 123.
  const std::vector<Cas> cas = {
      {"énumération depuis 1 : B montré, C choisi", TValeur(int32_t{2}), abc, 1,
       [](TFrameDeSaisieDiverse* f) { f->ComboSaisie()->setCurrentIndex(2); }, false, true, u"B"_qs,
       [](const TValeur& v) { return v.TypeProp == TProprietes::tvInteger && v.VInteger == 3; }},
      {"cardinal nommé : sa place", TValeur(uint32_t{0}), abc, 5,
       [](TFrameDeSaisieDiverse* f) { f->ComboSaisie()->setCurrentIndex(1); }, false, true, u"A"_qs,
       [](const TValeur& v) { return v.TypeProp == TProprietes::tvCardinal && v.VCardinal == 1; }},
      {"énumération sans choix refusée", TValeur(int32_t{9}), abc, 0,
       [](TFrameDeSaisieDiverse* f) { f->ComboSaisie()->setCurrentIndex(-1); }, false, false, QString(),
       [](const TValeur& v) { return v.VInteger == 9; }},
      {"entier",
       TValeur(int32_t{4}),
       {},
       0,
       [](TFrameDeSaisieDiverse* f) { f->EditChaine()->setText(u"-12"_qs); },
       false,
       true,
       u"4"_qs,
       [](const TValeur& v) { return v.VInteger == -12; }},
      {"entier hors de sa plage refusé",
       TValeur(int32_t{4}),
       {},
       0,
       [](TFrameDeSaisieDiverse* f) { f->EditChaine()->setText(u"3000000000"_qs); },
       false,
       false,
       u"4"_qs,
       [](const TValeur& v) { return v.VInteger == 4; }},
      {"cardinal à dix chiffres",
       TValeur(uint32_t{1}),
       {},
       0,
       [](TFrameDeSaisieDiverse* f) { f->EditChaine()->setText(u"4000000000"_qs); },
       false,
       true,
       u"1"_qs,
       [](const TValeur& v) { return v.VCardinal == 4000000000u; }},
      {"cardinal négatif refusé",
       TValeur(uint32_t{1}),
       {},
       0,
       [](TFrameDeSaisieDiverse* f) { f->EditChaine()->setText(u"-1"_qs); },
       false,
       false,
       u"1"_qs,
       [](const TValeur& v) { return v.VCardinal == 1; }},
      {"64 bits",
       TValeur(int64_t{1}),
       {},
       0,
       [](TFrameDeSaisieDiverse* f) { f->EditChaine()->setText(u"9000000000"_qs); },
       false,
       true,
       u"1"_qs,
       [](const TValeur& v) { return v.TypeProp == TProprietes::tvInt64 && v.VInt64 == 9000000000; }},
      {"64 bits suivi d'une lettre refusé",
       TValeur(int64_t{7}),
       {},
       0,
       [](TFrameDeSaisieDiverse* f) { f->EditChaine()->setText(u"123a"_qs); },
       false,
       false,
       u"7"_qs,
       [](const TValeur& v) { return v.VInt64 == 7; }},
      {"réel",
       TValeur(1.5),
       {},
       0,
       [](TFrameDeSaisieDiverse* f) { f->EditNumerique()->SetValue(2.25); },
       false,
       true,
       QString(),
       [](const TValeur& v) { return v.VDouble == 2.25; }},
      {"texte",
       TValeur(u"avant"_qs),
       {},
       0,
       [](TFrameDeSaisieDiverse* f) { f->EditChaine()->setText(u"été"_qs); },
       false,
       true,
       u"avant"_qs,
       [](const TValeur& v) { return v.AsString() == u"été"_qs; }},
      {"ensemble en texte",
       EnsembleSaisieDiverse({2}),
       {},
       0,
       [](TFrameDeSaisieDiverse* f) { f->EditChaine()->setText(u"[1,3..5]"_qs); },
       false,
       true,
       u"[2]"_qs,
       [](const TValeur& v) {
         // The range is expanded with both ends included: 3..5 gives 3, 4 and 5.
         return v == EnsembleSaisieDiverse({1, 3, 4, 5});
       }},
      {"ensemble illisible refusé",
       EnsembleSaisieDiverse({2}),
       {},
       0,
       [](TFrameDeSaisieDiverse* f) { f->EditChaine()->setText(u"[1,,2"_qs); },
       false,
       false,
       u"[2]"_qs,
       [](const TValeur& v) { return v == EnsembleSaisieDiverse({2}); }},
      {"ensemble nommé depuis 1", EnsembleSaisieDiverse({2}), abc, 1,
       [](TFrameDeSaisieDiverse* f) {
         // From 1, the box at index i stands for member i + 1: member 2 is already ticked at index
         // 1, and ticking index 2 adds member 3.
         EXPECT_TRUE(f->CasesEnsemble()[1]->Checked());
         f->CasesEnsemble()[2]->SetChecked(true);
       },
       false, true, QString(),
       [](const TValeur& v) {
         return v == EnsembleSaisieDiverse({2, 3});
       }},
      {"annulé : la valeur reste", TValeur(int32_t{2}), abc, 1,
       [](TFrameDeSaisieDiverse* f) { f->ComboSaisie()->setCurrentIndex(0); }, true, false, u"B"_qs,
       [](const TValeur& v) { return v.VInteger == 2; }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // A copy, because the table is const and the dialog writes into the value it is given.
    TValeur valeur = c.valeur;
    TPilote p;
    p.action = c.action;
    p.annuler = c.annuler;
    EXPECT_EQ(Saisir(valeur, c.noms, c.basse, p), c.accepte);
    // isNull and not isEmpty: a case could still ask for an empty text to be shown by giving an
    // empty, non-null string.
    if (!c.vu.isNull()) {
      EXPECT_EQ(p.vu, c.vu);
    }
    // Run for refused and cancelled cases too, where it checks that the starting value survived.
    EXPECT_TRUE(c.attendu(valeur));
  }

  // Booleans, sub-trees and blocks are not asked at all.
  TValeur booleen(true);
  // Called without a pilot on purpose: the answer has to be false straight away, as nobody would
  // be there to close a dialog.
  EXPECT_FALSE(SaisirValeurProp(booleen, u"Valeur"_qs, nullptr, {}, 0));
}

// A named set of 40 members: 40 boxes, the frame growing up to 800 pixels.
TEST(SaisieDiverse, EnsembleDeQuaranteNoms) {
  QStringList noms;
  for (int i = 0; i < 40; ++i) noms << u"Membre %1"_qs.arg(i);
  TFrameDeSaisieDiverse frame;
  // Prepared outside a dialog: the boxes and the height have to be in place when Preparer returns,
  // without the frame being shown.
  frame.Preparer(sdEnsemble, EnsembleSaisieDiverse({}), noms, 0, 32);
  EXPECT_EQ(frame.CasesEnsemble().size(), 40u);
  EXPECT_GT(frame.height(), 0);
  EXPECT_LE(frame.height(), 800);
  TFrameDeSaisieDiverse petit;
  petit.Preparer(sdEnsemble, EnsembleSaisieDiverse({}), noms.mid(0, 3), 0, 32);
  // Three names take less room than forty, so the height follows the content below the limit
  // instead of being fixed.
  EXPECT_LT(petit.height(), frame.height());
  // A kind out of range shows nothing and takes no room.
  TFrameDeSaisieDiverse rien;
  rien.Preparer(12, TValeur(), {}, 0, 0);
  EXPECT_EQ(rien.height(), 0);
}

}  // namespace
}  // namespace orvane
