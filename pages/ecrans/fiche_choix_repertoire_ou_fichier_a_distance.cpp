/*
 * Lets the user pick a path in a server's file system and closes with OK once the choice passes
 * its checks. Preparer only stores the parameters, and the first show event hands them to the
 * explorer frame, so it must be called before the dialog is shown. From then on the frame reports
 * each path to Rappel, which keeps it and enables the button. The click, real or requested by the
 * frame, goes through BtnValiderClick.
 */
#include "pages/ecrans/fiche_choix_repertoire_ou_fichier_a_distance.h"

#include "application/messages/message_simple.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {

namespace {

constexpr int kMargeBoutons = 5;

}  // namespace

TFicheChoixRepertoireOuFichierADistance::TFicheChoixRepertoireOuFichierADistance(QWidget* proprietaire)
    : TOvSkinForm(proprietaire, 1) {
  setWindowTitle(SChoixDUnRepertoire.Charger());
  SetResizeable(true);
  SetPosition(poMainFormCenter);
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);

  FFrame = new TFrameExplorateurADistance(this);
  FPanelBoutons = new QWidget(this);
  FPanelBoutons->setFixedHeight(kHauteurPanelBoutons);
  FBtnAnnuler = new QPushButton(SBoutonAnnulerChoix.Charger(), FPanelBoutons);
  FBtnValider = new QPushButton(SBoutonSelectionnerChoix.Charger(), FPanelBoutons);
  FBtnValider->setDefault(true);
  auto* boutons = new QHBoxLayout(FPanelBoutons);
  boutons->setContentsMargins(kMargeBoutons, 0, kMargeBoutons, 0);
  boutons->setSpacing(kMargeBoutons);
  boutons->addStretch();
  boutons->addWidget(FBtnAnnuler);
  boutons->addWidget(FBtnValider);
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->setSpacing(0);
  disposition->addWidget(FFrame, 1);
  disposition->addWidget(FPanelBoutons);

  connect(FBtnAnnuler, &QPushButton::clicked, this, [this] { SetModalResult(kResultatAnnuler); });
  connect(FBtnValider, &QPushButton::clicked, this, [this] { BtnValiderClick(); });
  // Reduces the confirmation to a yes or no: an answer other than kResultatOui counts as a
  // refusal.
  FMessages.Demander = [](const QString& texte, const QString& titre) {
    return DemanderConfirmation(texte, titre) == kResultatOui;
  };
  FMessages.Informer = [](const QString& texte, const QString& titre) { AfficherInformation(texte, titre); };
  TerminerCreation();
  // Keeps a larger minimum already set, and otherwise leaves room for the frame plus the button
  // panel: a frame hint 300 high asks for 336.
  setMinimumSize(std::max(minimumWidth(), FFrame->sizeHint().width()),
                 std::max(minimumHeight(), FFrame->sizeHint().height() + kHauteurPanelBoutons));
}

void TFicheChoixRepertoireOuFichierADistance::Preparer(IServiceNotifSystemeFichierADistance* proxy,
                                                       IInvocateurMultiple* multicast, const QString& cheminInitial,
                                                       const TypeDefinitionsFiltre& filtres, const QString& cible,
                                                       bool modeEnregistrement, bool fichiersCaches,
                                                       IAttente* attente) {
  FProxy = proxy;
  FMulticast = multicast;
  FAttente = attente;
  FCheminInitial = cheminInitial;
  FFiltres = filtres;
  FCible = cible;
  // Replaces all the option bits. The file-mode bit is not among them: showEvent adds it when
  // there is at least one filter.
  FOptions = (modeEnregistrement ? kOptionModeEnregistrement : 0) | (fichiersCaches ? kOptionFichiersCaches : 0);
}

void TFicheChoixRepertoireOuFichierADistance::showEvent(QShowEvent* evenement) {
  TOvSkinForm::showEvent(evenement);
  // A dialog can receive several show events. Only the first sets up the frame, so a later one
  // keeps the user's position and choice.
  if (FInitialise) return;
  FInitialise = true;
  if (FFiltres.NombreFiltres() > 0) FOptions |= kOptionModeFichier;
  // Disabled before Initialiser is given the callback, so that a path reported during that call
  // would not have its enabling undone.
  FBtnValider->setEnabled(false);
  FFrame->Modele().DefinirService(FProxy.get(), FMulticast.get(), FCible, FAttente.get());
  FFrame->Initialiser(FCheminInitial, FOptions, FFiltres,
                      [this](const QString& chemin, bool valider) { Rappel(chemin, valider); });
  FPret = true;
}

void TFicheChoixRepertoireOuFichierADistance::Rappel(const QString& chemin, bool valider) {
  FCheminChoisi = chemin;
  FBtnValider->setEnabled(!chemin.isEmpty());
  // A request to validate with an empty path is ignored, since the button has just been disabled.
  if (valider && FBtnValider->isEnabled()) BtnValiderClick();
}

void TFicheChoixRepertoireOuFichierADistance::BtnValiderClick() {
  // The client is a named local so that it outlives the questions drawn from it for the check.
  // When the check refuses, no modal result is set.
  TClientSystemeFichierADistance client(FProxy.get(), FMulticast.get(), FCible, FAttente.get());
  if (ValiderChoixADistance(FCheminChoisi, FOptions, windowTitle(), TQuestionsServeurChoix::De(client), FMessages))
    SetModalResult(kResultatOk);
}

}  // namespace orvane
