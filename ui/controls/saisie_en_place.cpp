#include "ui/controls/saisie_en_place.h"

#include "application/message_simple.h"
#include "foundation/base/exceptions.h"
#include "foundation/systeme/attente_application.h"
#include "ui/controls/edit.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>

#include <algorithm>

namespace orvane {

namespace {

// The field of one input: keys, filter and loss of focus end it through
// the input state.
class TChampsSaisieSimple : public TOvEdit {
 public:
  TChampsSaisieSimple(QWidget* parent, const TypeParametresSaisieEnPlace& parametres)
      : TOvEdit(parent), FParametres(parametres) {
    hide();
    // It takes the rectangle it is laid over, whatever its height.
    LibererHauteur();
    setFrame(false);
    if (parametres.Numerique) setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (FParametres.Filtre) connect(this, &QLineEdit::textEdited, this, [this] { FiltrerTexte(); });
  }

  TypeToucheDeValidation Touche = tvAucune;

 protected:
  bool event(QEvent* evenement) override {
    // Tab and Shift+Tab come here instead of moving the focus.
    if (evenement->type() == QEvent::KeyPress) {
      auto* touche = static_cast<QKeyEvent*>(evenement);
      if (touche->key() == Qt::Key_Tab || touche->key() == Qt::Key_Backtab) {
        keyPressEvent(touche);
        return true;
      }
    }
    return TOvEdit::event(evenement);
  }

  void keyPressEvent(QKeyEvent* evenement) override {
    if (TraiterTouche(evenement)) return;
    if (FParametres.Numerique && !evenement->text().isEmpty() && evenement->text().at(0).isPrint() &&
        !evenement->text().at(0).isDigit())
      return;
    TOvEdit::keyPressEvent(evenement);
  }

  void focusOutEvent(QFocusEvent* evenement) override {
    TOvEdit::focusOutEvent(evenement);
    // Leaving the field counts as a click elsewhere; a pop-up of the field
    // itself (its context menu) does not.
    if (evenement->reason() == Qt::PopupFocusReason) return;
    if (TSingletonGestionSaisies::EtatSaisie() == esInit)
      TSingletonGestionSaisies::SetEtatSaisie(esValidationParClickAilleurs);
  }

 private:
  bool TraiterTouche(QKeyEvent* evenement) {
    int touche = evenement->key();
    if (touche == Qt::Key_Backtab) touche = Qt::Key_Tab;
    if (touche == Qt::Key_Enter) touche = Qt::Key_Return;
    if (touche == Qt::Key_Escape) {
      TSingletonGestionSaisies::SetEtatSaisie(esAnnulation);
      return true;
    }
    const bool sansSelection = !hasSelectedText();
    const bool debut = sansSelection && cursorPosition() == 0;
    const bool fin = sansSelection && cursorPosition() == text().size();
    TypeValidateurTouche validateur = FParametres.Validateur ? FParametres.Validateur : &ValidationParRetour;
    Qt::KeyboardModifiers modificateurs = evenement->modifiers();
    if (evenement->key() == Qt::Key_Backtab) modificateurs |= Qt::ShiftModifier;
    TypeToucheDeValidation validee = Touche;
    if (!validateur(touche, modificateurs, debut, fin, validee)) return false;
    if (text().isEmpty() && FParametres.VideInterdit) return false;
    Touche = validee;
    TSingletonGestionSaisies::SetEtatSaisie(esValidationParClavier);
    return true;
  }

  void FiltrerTexte() {
    const QString avant = text();
    QString apres;
    apres.reserve(avant.size());
    for (QChar c : avant) {
      FParametres.Filtre(c);
      if (!c.isNull()) apres.append(c);
    }
    if (apres == avant) return;
    const int position = std::min<int>(cursorPosition(), apres.size());
    setText(apres);
    setCursorPosition(position);
  }

  const TypeParametresSaisieEnPlace& FParametres;
};

// The field as the input state sees it.
class TControleSaisieEnPlace : public TObjetInterfacable, public IControleDynamiqueSaisie {
 public:
  explicit TControleSaisieEnPlace(QLineEdit* champ) : TObjetInterfacable(true), FChamp(champ) {}
  bool EstVisible() override { return FChamp && FChamp->isVisible(); }
  QWidget* HandleFenetre() override { return FChamp; }
  bool EstVide() override { return !FChamp || FChamp->text().isEmpty(); }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IControleDynamiqueSaisie>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  QPointer<QLineEdit> FChamp;
};

QPointer<QLineEdit>& ChampCourant() {
  static QPointer<QLineEdit> champ;
  return champ;
}

void AfficherRefus(const QString& message, const QString& titre) {
  MessageSimple(true, message, titre, tmsMessage, kBoutonMessageOk, nullptr, false, true, kModaliteImmediate, 0);
}

}  // namespace

bool ValiderTouche(std::initializer_list<int> touches, int touche, Qt::KeyboardModifiers modificateurs, bool debut,
                   bool fin, TypeToucheDeValidation& toucheValidation) {
  if (std::find(touches.begin(), touches.end(), touche) == touches.end()) return false;
  const bool shift = modificateurs.testFlag(Qt::ShiftModifier);
  const bool ctrl = modificateurs.testFlag(Qt::ControlModifier);
  TypeToucheDeValidation resultat = tvAucune;
  switch (touche) {
    case Qt::Key_Tab:
      resultat = shift ? tvTabulationArriere : tvTabulationAvant;
      break;
    case Qt::Key_Return:
      if (shift) return false;
      resultat = tvRetour;
      break;
    case Qt::Key_PageUp:
      resultat = tvPageHaut;
      break;
    case Qt::Key_PageDown:
      resultat = tvPageBas;
      break;
    case Qt::Key_End:
      if (!ctrl) return false;
      resultat = tvFin;
      break;
    case Qt::Key_Home:
      if (!ctrl) return false;
      resultat = tvDebut;
      break;
    case Qt::Key_Left:
      if (!ctrl && !debut) return false;
      resultat = tvFlecheGauche;
      break;
    case Qt::Key_Right:
      if (!ctrl && !fin) return false;
      resultat = tvFlecheDroite;
      break;
    case Qt::Key_Up:
      if (shift) return false;
      resultat = tvFlecheHaut;
      break;
    case Qt::Key_Down:
      if (shift) return false;
      resultat = tvFlecheBas;
      break;
    default:
      return false;
  }
  toucheValidation = resultat;
  return true;
}

bool ValidationParRetour(int touche, Qt::KeyboardModifiers modificateurs, bool debut, bool fin,
                         TypeToucheDeValidation& toucheValidation) {
  return ValiderTouche({Qt::Key_Return}, touche, modificateurs, debut, fin, toucheValidation);
}

bool ValidationParRetourOuTabulation(int touche, Qt::KeyboardModifiers modificateurs, bool debut, bool fin,
                                     TypeToucheDeValidation& toucheValidation) {
  return ValiderTouche({Qt::Key_Return, Qt::Key_Tab}, touche, modificateurs, debut, fin, toucheValidation);
}

bool ValidationSaisieEnchainee(int touche, Qt::KeyboardModifiers modificateurs, bool debut, bool fin,
                               TypeToucheDeValidation& toucheValidation) {
  if (!ValiderTouche({Qt::Key_Return, Qt::Key_Tab, Qt::Key_Right}, touche, modificateurs, debut, fin,
                     toucheValidation))
    return false;
  toucheValidation = tvRetour;
  return true;
}

bool SaisieTexteEnPlace(QWidget* parent, const QRect& rectangle, const TypeParametresSaisieEnPlace& parametres,
                        TypeToucheDeValidation& touche, QString& texte) {
  touche = tvAucune;
  if (!parent) return false;
  QPointer<TChampsSaisieSimple> champ = new TChampsSaisieSimple(parent, parametres);
  const IPtr<IControleDynamiqueSaisie> controle = Creer<TControleSaisieEnPlace>(champ.data());
  const QString initial = texte;
  TEtatSaisie etat = esAnnulation;
  QString resultat;
  {
    const TEnregistrementSaisie enregistrement(controle.get());
    ChampCourant() = champ.data();
    struct Fin {
      QPointer<TChampsSaisieSimple>& champ;
      ~Fin() {
        ChampCourant() = nullptr;
        delete champ.data();
      }
    } fin{champ};
    champ->SetMaxLength(parametres.MaxLength);
    champ->setText(initial);
    champ->setGeometry(rectangle);
    champ->show();
    champ->raise();
    champ->setFocus(Qt::OtherFocusReason);
    if (parametres.AutoSelect) champ->selectAll();
    else champ->setCursorPosition(static_cast<int>(initial.size()));
    for (;;) {
      try {
        while (champ && TSingletonGestionSaisies::EtatSaisie() == esInit && !ApplicationTerminee())
          QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
      } catch (const std::exception& e) {
        // A handler that raised while the field was open: shown, the input ends.
        TSingletonGestionSaisies::SetEtatSaisie(esError);
        AfficherRefus(QString::fromUtf8(e.what()), parametres.TitreRefus);
      }
      if (!champ) break;
      etat = TSingletonGestionSaisies::EtatSaisie();
      if (etat == esInit) etat = esAnnulation;  // the application stops
      if (etat == esAnnulation || etat == esError || !parametres.Controle) break;
      const QString refus = parametres.Controle(champ->text());
      if (refus.isEmpty()) break;
      if (etat == esValidationParSortirSiEnSaisie) {
        etat = esAnnulation;
        break;
      }
      AfficherRefus(refus, parametres.TitreRefus);
      if (!champ || !champ->hasFocus()) {
        etat = esAnnulation;
        break;
      }
      champ->setText(initial);
      champ->selectAll();
      TSingletonGestionSaisies::SetEtatSaisie(esInit);
    }
    if (champ) {
      champ->hide();
      touche = champ->Touche;
      resultat = champ->text();
    } else {
      etat = esAnnulation;
    }
  }
  if (etat == esValidationParClickAilleurs || etat == esValidationParSortirSiEnSaisie) {
    if ((parametres.VideInterdit && resultat.isEmpty()) || (parametres.AnnulerSiInchange && resultat == initial))
      etat = esAnnulation;
  }
  if (etat == esAnnulation || etat == esError) return false;
  texte = resultat;
  return true;
}

bool SaisirTexteSurControle(QWidget* controle, int32_t maxLength, bool autoSelect, bool videInterdit,
                            TypeValidateurTouche validateur, TypeToucheDeValidation& touche, QString& texte,
                            TypeProcKeyOverride filtre) {
  touche = tvAucune;
  if (TSingletonGestionSaisies::SortirSiEnSaisie(false) || !controle) return false;
  auto* facade = dynamic_cast<IControleFacadeEdition*>(controle);
  const QRect rectangle = facade ? facade->RectangleTexte(IControleFacadeEdition::kGenreTexte) : controle->rect();
  TypeParametresSaisieEnPlace parametres;
  parametres.MaxLength = maxLength;
  parametres.AutoSelect = autoSelect;
  parametres.VideInterdit = videInterdit;
  parametres.Validateur = validateur;
  parametres.Filtre = std::move(filtre);
  parametres.AnnulerSiInchange = true;
  return SaisieTexteEnPlace(controle, rectangle, parametres, touche, texte);
}

bool SaisirTexteDansListe(ISaisieDansListe* liste, int32_t colonne, int32_t ligne, int32_t maxLength,
                          bool autoSelect, bool videInterdit, TypeValidateurTouche validateur,
                          TypeToucheDeValidation& touche, QString& texte, TypeProcKeyOverride filtre) {
  touche = tvAucune;
  if (!liste || !liste->EstEditable()) return false;
  if (TSingletonGestionSaisies::SortirSiEnSaisie(false)) return false;
  TypeParametresSaisieEnPlace parametres;
  parametres.MaxLength = maxLength;
  parametres.AutoSelect = autoSelect;
  parametres.VideInterdit = videInterdit;
  parametres.Filtre = std::move(filtre);
  const bool enchainee = liste->EnSaisieLigne();
  parametres.Validateur = enchainee ? &ValidationSaisieEnchainee : validateur;
  parametres.AnnulerSiInchange = !enchainee;
  return SaisieTexteEnPlace(liste->ZoneSaisie(), liste->RectangleCellule(colonne, ligne), parametres, touche, texte);
}

QString ControlerEntier(const QString& texte, int32_t minimum, int32_t maximum, const QString& message) {
  bool ok = false;
  const qlonglong valeur = texte.trimmed().toLongLong(&ok);
  if (ok && valeur >= minimum && valeur <= maximum) return {};
  return message.isEmpty() ? Format(SNombreHorsBornes, {minimum, maximum}) : message;
}

bool SaisieEntierEnPlaceSansVide(QWidget* parent, const QRect& rectangle, int32_t minimum, int32_t maximum,
                                 bool autoSelect, TypeValidateurTouche validateur, TypeToucheDeValidation& touche,
                                 int32_t& valeur, const QString& message) {
  touche = tvAucune;
  if (TSingletonGestionSaisies::SortirSiEnSaisie(false)) return false;
  TypeParametresSaisieEnPlace parametres;
  parametres.MaxLength = 11;
  parametres.AutoSelect = autoSelect;
  parametres.VideInterdit = true;
  parametres.Validateur = validateur;
  parametres.AnnulerSiInchange = true;
  parametres.Numerique = true;
  parametres.Controle = [=](const QString& texte) { return ControlerEntier(texte, minimum, maximum, message); };
  parametres.TitreRefus = STitreSaisieIncorrecte.Charger();
  QString texte = QString::number(valeur);
  if (!SaisieTexteEnPlace(parent, rectangle, parametres, touche, texte)) return false;
  valeur = texte.trimmed().toInt();
  return true;
}

QLineEdit* ChampSaisieEnCours() { return ChampCourant().data(); }

}  // namespace orvane
