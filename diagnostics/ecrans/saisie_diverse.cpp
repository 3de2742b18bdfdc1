/*
 * Edits a single tagged value through a frame that holds one editor per family of kinds, then
 * copies the result back to the caller. SaisirValeurProp maps the property's tag to a kind and
 * calls SaisirValeurDiverse, which wraps the frame in a modal dialog. Preparer must run first: it
 * stores the kind, names, lowest value and set size, and fills the matching editor. Lire later
 * relies on those same four fields to choose the editor and reverse the conversion, so the two
 * switches must stay in step. Both entry points work on copies and assign the caller's value only
 * once reading has succeeded.
 */
#include "diagnostics/ecrans/saisie_diverse.h"

#include "serialisation/formatters/encodage_ensembles.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/edit.h"
#include "ui/controls/edit_numerique.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/forms/choix/edit_date_calendrier.h"
#include "ui/forms/dialogues/boites_dialogue.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"

#include <QKeyEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace orvane {

namespace {

// Height and width go through MettreAEchelle before use, so these are unscaled figures.
constexpr int32_t kHauteurMaximale = 800;
constexpr int32_t kLargeur = 396;
constexpr int32_t kDecimales = 14;

// Preparer and Lire both decide through this test, so the editor that was filled is the one read
// back. Names given for a real, text, 64-bit or date kind are ignored.
bool AvecNoms(int32_t genre, const QStringList& noms) {
  return !noms.isEmpty() && (genre == sdEntier || genre == sdCardinal || genre == sdEnsemble);
}

}  // namespace

TFrameDeSaisieDiverse::TFrameDeSaisieDiverse(QWidget* proprietaire) : TOvSkinFrame(proprietaire) {
  resize(MettreAEchelle(kLargeur), MettreAEchelle(96));
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  FScrollBoxSaisie = new QScrollArea(this);
  FScrollBoxSaisie->setObjectName(u"ScrollBoxSaisie"_qs);
  FScrollBoxSaisie->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The content follows the width of the viewport, which matters because the horizontal scroll bar
  // is turned off.
  FScrollBoxSaisie->setWidgetResizable(true);
  FScrollBoxSaisie->setFrameShape(QFrame::NoFrame);
  disposition->addWidget(FScrollBoxSaisie);
  FContenu = new QWidget(FScrollBoxSaisie);
  auto* champs = new QVBoxLayout(FContenu);
  // Keeps the fields packed at the top when the area is taller than they are, instead of spreading
  // them out.
  champs->setAlignment(Qt::AlignTop);
  FEditChaine = new TOvEdit(FContenu);
  FEditNumerique = new TOvNumericEdit(FContenu);
  FEditNumerique->SetDecimal(kDecimales);
  FEditNumerique->SupportUpDownKeys = false;
  FEditNumerique->Increment = 1;
  FEditNumerique->LargeIncrement = 10;
  FComboSaisie = new TOvComboBox(FContenu);
  FEditDate = new TOvEditDateCalendar(FContenu);
  FEditDate->SetTodayDefault(false);
  // The four editors share one layout and start hidden; Preparer shows at most one of them.
  for (QWidget* editeur : std::initializer_list<QWidget*>{FEditChaine, FEditNumerique, FComboSaisie, FEditDate}) {
    editeur->setVisible(false);
    champs->addWidget(editeur);
  }
  FScrollBoxSaisie->setWidget(FContenu);
}

// The editors and check boxes are child widgets freed by Qt with their parent; FCases only points
// to them.
TFrameDeSaisieDiverse::~TFrameDeSaisieDiverse() = default;

// Can be called again on the same frame: it drops the previous check boxes and hides the previous
// editor before filling the new one.
void TFrameDeSaisieDiverse::Preparer(int32_t genre, const TProprietes::TypeValeurProp& valeur, const QStringList& noms,
                                     int32_t valeurBasse, int32_t tailleEnsemble) {
  FGenre = genre;
  FNoms = noms;
  FValeurBasse = valeurBasse;
  FTailleEnsemble = tailleEnsemble;
  // Deleting a widget also takes it out of its layout, so old boxes leave no gap. FEditeurFocus
  // may point to one of them, hence its reset below.
  for (TOvCheckBox* c : FCases) delete c;
  FCases.clear();
  for (QWidget* editeur : std::initializer_list<QWidget*>{FEditChaine, FEditNumerique, FComboSaisie, FEditDate})
    editeur->setVisible(false);
  FEditeurFocus = nullptr;
  const bool nomme = AvecNoms(genre, noms);
  switch (genre) {
    case sdEntier:
    case sdCardinal:
      if (nomme) {
        FComboSaisie->clear();
        FComboSaisie->addItems(noms);
        // Subtracted in 64 bits so that extreme values cannot overflow. With a lowest value of 1,
        // the integer 2 gives position 1, the second name. A cardinal is its own position and
        // ignores valeurBasse.
        const int64_t position = genre == sdEntier ? int64_t{valeur.VInteger} - valeurBasse : valeur.VCardinal;
        // A value without a name leaves nothing selected, and Lire then answers false until a name
        // is chosen.
        FComboSaisie->setCurrentIndex(position >= 0 && position < noms.size() ? static_cast<int>(position) : -1);
        FEditeurFocus = FComboSaisie;
      } else {
        // The numeric field stops at nine digits; a 32-bit value may have ten.
        FEditChaine->setText(genre == sdEntier ? QString::number(valeur.VInteger) : QString::number(valeur.VCardinal));
        FEditeurFocus = FEditChaine;
      }
      break;
    case sdEntier64:
      FEditChaine->setText(QString::number(valeur.VInt64));
      FEditeurFocus = FEditChaine;
      break;
    case sdReel:
      FEditNumerique->SetValueType(vtFloat);
      FEditNumerique->SetValueSansEvenement(valeur.VDouble);
      FEditeurFocus = FEditNumerique;
      break;
    case sdTexte:
      FEditChaine->setText(QString::fromUtf8(valeur.VString));
      FEditeurFocus = FEditChaine;
      break;
    case sdEnsemble: {
      TypeSetOfByte ensemble;
      // Bounds the copy to the 32 bytes that hold 256 members, whatever size the caller gives.
      const size_t taille = static_cast<size_t>(std::clamp(tailleEnsemble, 0, 32));
      std::memcpy(ensemble.octets.data(), valeur.VSet.data(), taille);
      if (nomme) {
        auto* champs = static_cast<QVBoxLayout*>(FContenu->layout());
        for (qsizetype i = 0; i < noms.size(); ++i) {
          auto* c = new TOvCheckBox(FContenu);
          c->setText(noms[i]);
          // With a lowest value of 3, the first box stands for member 3. A box whose member falls
          // outside 0 to 255 is shown unticked, and Lire skips it.
          const int64_t membre = i + valeurBasse;
          c->SetChecked(membre >= 0 && membre < 256 && ensemble.Contient(static_cast<uint8_t>(membre)));
          champs->addWidget(c);
          FCases.push_back(c);
        }
        FEditeurFocus = FCases.empty() ? nullptr : FCases.front();
      } else {
        QString texte;
        TEncodageSetOf::EncoderSetOfEnCHaine(texte, ensemble);
        FEditChaine->setText(texte);
        FEditeurFocus = FEditChaine;
      }
      break;
    }
    case sdDateHeure:
      FEditDate->SetDateSansEvenement(valeur.VTDateTime);
      FEditeurFocus = FEditDate;
      break;
    default: break;
  }
  // The room the shown editors take, 800 at most (then the box scrolls).
  int32_t hauteur = 0;
  const int32_t espace = FContenu->layout()->spacing();
  const QMargins marges = FContenu->layout()->contentsMargins();
  // Boxes exist only for a named set; the other kinds show the single editor in FEditeurFocus.
  // Three boxes of 20 pixels with a spacing of 6 give 78, to which the top and bottom margins are
  // added.
  if (!FCases.empty()) {
    for (const TOvCheckBox* c : FCases) hauteur += c->sizeHint().height() + espace;
  } else if (FEditeurFocus) {
    FEditeurFocus->setVisible(true);
    hauteur = FEditeurFocus->sizeHint().height() + espace;
  }
  if (hauteur > 0) hauteur += marges.top() + marges.bottom();
  // An unknown kind shows no editor and gives a height of 0.
  setFixedHeight(std::min(hauteur, MettreAEchelle(kHauteurMaximale)));
}

// Each branch writes its field only after its checks have passed, so a refusal leaves the value
// untouched.
bool TFrameDeSaisieDiverse::Lire(TProprietes::TypeValeurProp& valeur) const {
  const bool nomme = AvecNoms(FGenre, FNoms);
  switch (FGenre) {
    case sdEntier:
    case sdCardinal:
      if (nomme) {
        const int index = FComboSaisie->currentIndex();
        if (index < 0) return false;
        if (FGenre == sdEntier) {
          valeur.VInteger = index + FValeurBasse;
        } else {
          valeur.VCardinal = static_cast<uint32_t>(index);
        }
      } else {
        bool ok = false;
        // Parsed in 64 bits so that the range check sees the real number: 4294967295 is accepted
        // for a cardinal, while 4294967296 and -1 are refused. Empty text fails the conversion.
        const qlonglong nombre = FEditChaine->text().trimmed().toLongLong(&ok);
        const qlonglong minimum = FGenre == sdEntier ? INT32_MIN : 0;
        const qlonglong maximum = FGenre == sdEntier ? INT32_MAX : UINT32_MAX;
        if (!ok || nombre < minimum || nombre > maximum) return false;
        if (FGenre == sdEntier) {
          valeur.VInteger = static_cast<int32_t>(nombre);
        } else {
          valeur.VCardinal = static_cast<uint32_t>(nombre);
        }
      }
      return true;
    case sdEntier64: {
      bool ok = false;
      const qlonglong nombre = FEditChaine->text().trimmed().toLongLong(&ok);
      if (!ok) return false;
      valeur.VInt64 = nombre;
      return true;
    }
    case sdReel: valeur.VDouble = FEditNumerique->GetValue(); return true;
    case sdTexte: valeur.VString = FEditChaine->text().toUtf8(); return true;
    case sdEnsemble: {
      TypeSetOfByte ensemble;
      const size_t taille = static_cast<size_t>(std::clamp(FTailleEnsemble, 0, 32));
      if (nomme) {
        // Starts from the value's current bytes, so members that have no box keep their state.
        std::memcpy(ensemble.octets.data(), valeur.VSet.data(), taille);
        for (size_t i = 0; i < FCases.size(); ++i) {
          const int64_t membre = static_cast<int64_t>(i) + FValeurBasse;
          // Without this test the cast to a byte would wrap, and member 256 would change member 0.
          if (membre < 0 || membre >= 256) continue;
          if (FCases[i]->Checked()) {
            ensemble.Inclure(static_cast<uint8_t>(membre));
          } else {
            ensemble.Exclure(static_cast<uint8_t>(membre));
          }
        }
      } else if (taille < 1 || !TEncodageSetOf::DecoderChaineEnSetOf(FEditChaine->text(), ensemble)) {
        return false;
      }
      std::memcpy(valeur.VSet.data(), ensemble.octets.data(), taille);
      return true;
    }
    case sdDateHeure: valeur.VTDateTime = FEditDate->Date(); return true;
    // An unknown kind has nothing to read and succeeds with the value unchanged.
    default: return true;
  }
}

// Enter goes to SurEntree when one is set; other keys, or Enter without a handler, follow the base
// class.
void TFrameDeSaisieDiverse::keyReleaseEvent(QKeyEvent* evenement) {
  if ((evenement->key() == Qt::Key_Return || evenement->key() == Qt::Key_Enter) && SurEntree) {
    SurEntree();
    return;
  }
  TOvSkinFrame::keyReleaseEvent(evenement);
}

bool SaisirValeurDiverse(TProprietes::TypeValeurProp& valeur, const QString& titre, QWidget* controle, int32_t genre,
                         const QStringList& noms, int32_t valeurBasse, int32_t tailleEnsemble) {
  auto* frame = new TFrameDeSaisieDiverse();
  TOvBoiteDeDialogueGenerale boite(FicheParentePourDialogue(), BD(OvBOK) | BD(OvBCancel), titre, frame);
  boite.PossederContenu();
  // Must come before AjusterTailleAuContenu, since it fixes the frame's height.
  frame->Preparer(genre, valeur, noms, valeurBasse, tailleEnsemble);
  // Clicks the real OK button, so Enter takes the same path as the mouse. The lambda refers to the
  // local dialog and must not be called once this function has returned.
  frame->SurEntree = [&boite] {
    if (TOvButton* ok = boite.Bouton(OvBOK)) ok->click();
  };
  boite.AjusterTailleAuContenu(true);
  if (controle) {
    const QPoint centre = controle->mapToGlobal(controle->rect().center());
    // A centre at (500, 300) and a dialog of 400 by 200 put its corner at (300, 200).
    boite.move(centre - QPoint(boite.width() / 2, boite.height() / 2));
  }
  if (QWidget* focus = frame->EditeurFocus()) focus->setFocus();
  if (boite.ShowModal() != TOvCustomBoiteDeDialogue::ResultatModalBouton(OvBOK)) return false;
  // Starts as a full copy because Lire fills only the kind's own field and, for a named set,
  // builds on the existing bytes.
  TProprietes::TypeValeurProp lue = valeur;
  if (!frame->Lire(lue)) return false;
  valeur = lue;
  return true;
}

bool SaisirValeurProp(TProprietes::TypeValeurProp& valeur, const QString& titre, QWidget* controle,
                      const QStringList& noms, int32_t valeurBasse) {
  int32_t genre = -1;
  switch (valeur.TypeProp) {
    case TProprietes::tvInteger: genre = sdEntier; break;
    case TProprietes::tvCardinal: genre = sdCardinal; break;
    case TProprietes::tvInt64: genre = sdEntier64; break;
    case TProprietes::tvDouble: genre = sdReel; break;
    case TProprietes::tvString: genre = sdTexte; break;
    case TProprietes::tvSet: genre = sdEnsemble; break;
    case TProprietes::tvTDateTime: genre = sdDateHeure; break;
    // Answers before any dialog is opened.
    default: return false;
  }
  TProprietes::TypeValeurProp copie = valeur;
  if (!SaisirValeurDiverse(copie, titre, controle, genre, noms, valeurBasse, 32)) return false;
  copie.TypeProp = valeur.TypeProp;
  valeur = copie;
  return true;
}

}  // namespace orvane
