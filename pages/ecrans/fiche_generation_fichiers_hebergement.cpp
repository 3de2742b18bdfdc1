/*
 * Produces the hosting files of a base in a folder the user picks, behind a small form that asks
 * for the hosting number. Validating proposes a folder beside the base, lets the user change it,
 * hides the form and runs the generation, whose outcome becomes the modal result. The chosen
 * folder, the details and the success flag stay in the form, where GenererFichiersHebergement
 * reads them to open the folder or show a report. GenererFichiersHebergementServeur prepares that
 * call for an administered server.
 */
#include "pages/ecrans/fiche_generation_fichiers_hebergement.h"

#include "application/services/gui_choix_fichier.h"
#include "application/messages/message_simple.h"
#include "application/parametres/options_orvane.h"
#include "console/serveurs/gestion_serveur_administre.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/systeme/chemins.h"
#include "foundation/systeme/progression.h"
#include "pages/bases/gestion_fichier_base.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/edit.h"
#include "ui/forms/attentes/fabrique_mere_patience.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orvane {

namespace {

// Ends the progress object, when there is one, whatever happens.
class TFinProgression {
 public:
  // Holds a reference to the caller's pointer, not a copy, so it also ends a progress assigned
  // after the guard was built. The pointer must outlive the guard.
  explicit TFinProgression(IPtr<IProgression>& progression) : FProgression(progression) {}
  ~TFinProgression() {
    if (FProgression) FProgression->Masquer();
    FProgression = nullptr;
  }
  // Not copyable: a copy going out of scope would end the progress its original still watches.
  TFinProgression(const TFinProgression&) = delete;
  TFinProgression& operator=(const TFinProgression&) = delete;

 private:
  IPtr<IProgression>& FProgression;
};

}  // namespace

TFicheGenerationFichiersHebergement::TFicheGenerationFichiersHebergement(
    ITraitementGenerationFichiersHebergement* traitement, IGUIChoixRepertoire* choix, bool avecProgression,
    bool serveurLocal, QWidget* proprietaire)
    : TOvSkinForm(proprietaire, 1),
      FTraitement(traitement),
      FChoix(choix),
      FAvecProgression(avecProgression),
      FServeurLocal(serveurLocal) {
  auto* disposition = new QVBoxLayout(this);
  FLabelNumeroHebergement = new TOvLabel(this);
  FLabelNumeroHebergement->SetCaption(SNumeroHebergement.Charger());
  disposition->addWidget(FLabelNumeroHebergement);
  FEditNumeroHebergement = new TOvEdit(this);
  disposition->addWidget(FEditNumeroHebergement);
  FLabelExplications = new TOvLabel(this);
  FLabelExplications->SetWordWrap(true);
  FLabelExplications->SetCaption(SExplicationsNumeroHebergement.Charger());
  disposition->addWidget(FLabelExplications);
  FCBOuvrirDossier = new TOvCheckBox(this);
  FCBOuvrirDossier->SetCaption(SOuvrirDossierApresGeneration.Charger());
  FCBOuvrirDossier->SetChecked(true);
  disposition->addWidget(FCBOuvrirDossier);
  auto* boutons = new QHBoxLayout;
  FBoutonValider = new TOvButton(this);
  FBoutonValider->SetCaption(SValiderHebergement.Charger());
  FBoutonValider->SetDefault(true);
  FBoutonAnnuler = new TOvButton(this);
  FBoutonAnnuler->SetCaption(SAnnulerHebergement.Charger());
  FBoutonAnnuler->SetModalResult(kResultatAnnuler);
  boutons->addStretch(1);
  boutons->addWidget(FBoutonValider);
  boutons->addWidget(FBoutonAnnuler);
  disposition->addLayout(boutons);
  QObject::connect(FBoutonValider, &QPushButton::clicked, this, [this] { BoutonValiderClick(); });
  QObject::connect(FBoutonAnnuler, &QPushButton::clicked, this, [this] { SetModalResult(kResultatAnnuler); });
}

QString TFicheGenerationFichiersHebergement::DossierPropose(const QString& nomBase) {
  // The path form is deduced from the base's own name, and the same form serves to split and to
  // join, because the server's paths need not follow the conventions of this machine.
  const TypeFormeChemin forme = FormeCheminServeur(nomBase);
  const QString nom = TPath::SansExtension(TPath::NomFichier(nomBase, forme), forme);
  return TPath::Make(TPath::Dossier(nomBase, forme), Format(SDossierHebergementDe, {nom}), true, forme);
}

void TFicheGenerationFichiersHebergement::BoutonValiderClick() {
  // The folder proposed beside the base.
  const QString propose = DossierPropose(FTraitement->GetNomBase());
  // Created on this machine only for a server of this machine, and
  // remembered as created by this command.
  QString cree;
  // The name is kept only if the folder was missing and mkpath succeeded. It stays empty for a
  // distant server, an existing folder or a failed creation, so the removal below does not touch a
  // folder that this click did not make.
  if (FServeurLocal && !propose.isEmpty() && !QFileInfo::exists(propose) && QDir().mkpath(propose)) cree = propose;
  // The user chooses the folder, the proposed one first.
  QString dossier = propose;
  // The chooser receives the proposal in dossier and returns the choice in the same variable. A
  // refusal or an empty answer cancels the whole form.
  if (!FChoix->ChoisirRepertoire(dossier, false, STitreChoixDossierHebergement.Charger(),
                                 SValiderHebergement.Charger()) ||
      dossier.isEmpty()) {
    SetModalResult(kResultatAnnuler);
    return;
  }
  // Removed when another folder was chosen and it is still empty.
  QString choisi = dossier;
  while (choisi.size() > 1 && (choisi.endsWith(u'/') || choisi.endsWith(u'\\'))) choisi.chop(1);
  if (!cree.isEmpty() && choisi.compare(cree, Qt::CaseInsensitive) != 0) QDir().rmdir(cree);
  // Generated once the form is hidden.
  FDossierChoisi = choisi;
  hide();
  // Takes its folder from FDossierChoisi, which must therefore be set first.
  Generer();
}

void TFicheGenerationFichiersHebergement::Generer() {
  IPtr<IProgression> progression;
  // Declared after the pointer, so destroyed before it, and outside the try, so the progress ends
  // on the early return, after a normal end and after a caught failure alike.
  TFinProgression fin(progression);
  try {
    // An endless progress while it runs.
    if (FAvecProgression) {
      // Without this the pointer stays null, and GenererFichiers is then given a null progress.
      progression = NouvelleProgression(OvPOInfinie);
      progression->Afficher();
    }
    // The files, under the hosting number.
    const QString numero = FEditNumeroHebergement->Text().trimmed();
    TArrayDetailFichierGenereH details;
    // The first attempt passes false for replacement, so that existing files come back as a status
    // to put to the user instead of being overwritten.
    const TypeStatutRetourGeneration statut =
        FTraitement->GenererFichiers(FDossierChoisi, numero, false, progression.get(), details);
    if (statut == TypeStatutRetourGeneration::SRG_FichiersExistants) {
      // Files already there are replaced only when the user agrees.
      if (DemanderConfirmation(SFichiersHebergementExistants.Charger(), QString()) != kResultatOui) {
        SetModalResult(kResultatAnnuler);
        return;
      }
      // Same folder, number and details, this time with replacement allowed.
      FTraitement->GenererFichiers(FDossierChoisi, numero, true, progression.get(), details);
    }
    // The details of the files made.
    FDetails = details;
    // Reached only when no exception was thrown, so after a refusal or a failure FDetails and
    // FSucces keep their earlier values.
    FSucces = true;
    SetModalResult(kResultatOk);
  } catch (const Exception& e) {
    // A failure is shown and cancels the form.
    AfficherInformation(e.Message(), QString());
    SetModalResult(kResultatAnnuler);
  }
}

bool GenererFichiersHebergement(ITraitementGenerationFichiersHebergement* traitement, IGUIChoixRepertoire* choix,
                                const QString& nomFichier, bool avecProgression, bool rapportSouhaite,
                                bool serveurLocal) {
  TFicheGenerationFichiersHebergement fiche(traitement, choix, avecProgression, serveurLocal);
  fiche.setWindowTitle(Format(SCaptionGenererFichiersHebergement, {nomFichier}));
  // A cancelled form also returns true, so the result does not tell the caller whether files were
  // made.
  if (fiche.ExecuterModal() != kResultatOk) return true;
  // Opening the folder takes precedence over the report: with the box ticked and a folder chosen,
  // rapportSouhaite has no effect.
  if (fiche.Succes() && fiche.CBOuvrirDossier()->Checked() && !fiche.DossierChoisi().isEmpty()) {
    const QString dossier = fiche.DossierChoisi();
    // The explorer is given the path of the file inside the folder, not the folder alone, joined
    // in the form deduced from that folder.
    choix->OuvrirExplorateur(TPath::Make(dossier, nomFichier, false, FormeCheminServeur(dossier)));
  } else if (rapportSouhaite) {
    const std::vector<TypeLigneMessage> lignes = LignesRapportHebergement(fiche.Details());
    AfficherMessageAvecTitre(ConstruireMessageStats(lignes), STitreGenerationTerminee.Charger());
  }
  return true;
}

void GenererFichiersHebergementServeur(TGestionServeurAdministre* serveur) {
  // These two pointers keep the objects alive until the modal form, which works with them, has
  // returned.
  const IPtr<ITraitementGenerationFichiersHebergement> traitement(
      Creer<TTraitementGenerationFichiersHebergementAS>(serveur));
  const IPtr<IGUIChoixRepertoire> choix = serveur->GUIChoixRepertoire(false, 0);
  const QString base = traitement->GetNomBase();
  const TypeFormeChemin forme = FormeCheminServeur(base);
  // The file takes the base's name with its extension replaced: a base file Compta.abc gives
  // Compta.hvelmo.
  const QString nomFichier = TPath::SansExtension(TPath::NomFichier(base, forme), forme) + u".hvelmo"_qs;
  // No progress is shown on this path, and the report is requested only when the debug option is
  // on. Local() decides whether the proposed folder may be created on this machine.
  GenererFichiersHebergement(traitement.get(), choix.get(), nomFichier, false, OptionsTremline().debug,
                             serveur->Local());
}

}  // namespace orvane
