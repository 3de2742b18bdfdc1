/*
 * Drives the base file of an administered server from the console: opening, closing, saving,
 * creating, copying, archiving and recovering. A command usually asks the user for its files
 * first, then calls the remote service, shows any error and ends with TerminerCommande, which
 * reads the server's state again. That state, the loaded base and the recent bases, is held here
 * and wiped when the server becomes inaccessible or lacks the service. Loads meet in
 * ChargerFichierBase, whether they come from a chosen file, an unpacked archive or an example
 * base. The free functions work out path forms and proposed names.
 */
#include "pages/bases/gestion_fichier_base.h"

#include "application/services/gui_choix_fichier.h"
#include "application/evenements/invocateur_multiple.h"
#include "application/messages/message_simple.h"
#include "application/boucle/modificateurs_clavier.h"
#include "application/parametres/options_orvane.h"
#include "application/services/services_diagnostics.h"
#include "console/serveurs/gestion_serveur_administre.h"
#include "console/serveurs/verrouillage_administration_authentification.h"
#include "foundation/base/exceptions.h"
#include "foundation/systeme/chemins.h"
#include "pages/bases/choix_archivage_base.h"
#include "pages/bases/exceptions_gestion_fichier_distance.h"
#include "pages/bases/genre_fichier_base.h"
#include "pages/bases/parametrage_grille_nouvelle_base.h"
#include "pages/bases/suspension_controle_activite.h"
#include "platform/dossiers/dossiers_xdg.h"
#include "serialisation/registry/dictionnaire_extensions.h"

#include <QDir>
#include <QFileInfo>

namespace orvane {

namespace {

// Shows a remote call's error: a file command's under its title (or the
// given default), any other without title.
void AfficherErreur(const Exception& e, const QString& titreParDefaut = QString()) {
  if (const auto* f = dynamic_cast<const EExceptionGestionFichierADistance*>(&e)) {
    AfficherInformation(f->Message(), f->FTitre.isEmpty() ? titreParDefaut : f->FTitre);
  } else {
    // The default title applies here too; it is empty unless the caller gave one, as
    // ChargerFichierBase does.
    AfficherInformation(e.Message(), titreParDefaut);
  }
}

}  // namespace

// The manager is owned by its entity and cannot be held by the model's
// subscribers: this object is, and forwards to it until it goes.
class TGestionASFichierBase::TAbonneServeur : public TObjetInterfacable, public IAbonneGestionServeurAdministre {
 public:
  explicit TAbonneServeur(TGestionASFichierBase* gestion) : TObjetInterfacable(true), FGestion(gestion) {}
  void SurSignalement(TGestionServeurAdministre* gestion) override {
    if (FGestion) FGestion->SurSignalement(gestion);
  }
  void SurChangementEtat(TGestionServeurAdministre* gestion) override {
    if (FGestion) FGestion->SurChangementEtat(gestion);
  }
  void SurModificationLibelles(TGestionServeurAdministre*) override {}
  // After this call the notifications do nothing, so this object may outlive the manager if a
  // subscriber list still holds it.
  void Oublier() { FGestion = nullptr; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAbonneGestionServeurAdministre>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  TGestionASFichierBase* FGestion;
};

TGestionASFichierBase::TGestionASFichierBase(TGestionServeurAdministre* entite, IFournisseurInfosFichier* fournisseur)
    : TObjetInterfacable(false),
      FEntite(entite),
      FFournisseur(fournisseur),
      FEvenementsBasesOuvertes(TInvocateurMultiple::Creer<TEvenementBasesOuvertes>(geiPoursuivre)) {
  auto* abonne = Creer<TAbonneServeur>(this);
  // FAbonne keeps the subscriber for the manager's lifetime; the destructor needs it both to cut
  // the link back and to unsubscribe.
  FAbonne = static_cast<IAbonneGestionServeurAdministre*>(abonne);
  entite->EnregistrerObjet(this, true, true, true);
  entite->Abonnes()->Abonner(FAbonne.get(), false);
}

TGestionASFichierBase::~TGestionASFichierBase() {
  // The link is cut before unsubscribing, so a notification arriving in between cannot reach a
  // manager being destroyed. The cast is valid because the constructor put a TAbonneServeur in
  // FAbonne.
  static_cast<TAbonneServeur*>(Interroger<IAbonneGestionServeurAdministre>(FAbonne.get()).get())->Oublier();
  if (const IPtr<IInvocateurMultiple> abonnes = FEntite->Abonnes()) abonnes->Desabonner(FAbonne.get());
}

bool TGestionASFichierBase::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IGestionOuvertureFichierBaseExemple, IASUtilFichier, IAbonneGestionServeurAdministre,
                            IGestionDernieresBasesOuvertes, IActualisable, IEtatBaseChargeeAS>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

void TGestionASFichierBase::Actualiser() {
  IPtr<IServiceASFichierBase> service;
  // A missing service is an ordinary state here, not an error: what was known of the base is
  // erased. An exception from GetInfos, on the other hand, goes up to the caller.
  if (!FEntite->TryGetService(service)) {
    EffacerEtat();
    return;
  }
  TypeInfosDernieresBasesOuvertesAS dernieres;
  service->GetInfos(FInfosBaseChargee, dernieres);
  FMaxBasesOuvertesMemorisees = dernieres.MaxBasesOuvertesMemorisees;
  FMaxBasesOuvertesVisibles = dernieres.MaxBasesOuvertesVisibles;
  FDernieresBases.assign(dernieres.DernieresBasesOuvertes.begin(), dernieres.DernieresBasesOuvertes.end());
}

void TGestionASFichierBase::SurSignalement(TGestionServeurAdministre* gestion) {
  // Signals of another server are ignored, and one from a server that is still reachable erases
  // nothing.
  if (gestion == FEntite && FEntite->EstInaccessible()) EffacerEtat();
}

void TGestionASFichierBase::SurChangementEtat(TGestionServeurAdministre* gestion) {
  if (gestion == FEntite && FEntite->EstInaccessible()) EffacerEtat();
}

void TGestionASFichierBase::SetMaxBasesOuvertesVisibles(int32_t max) {
  try {
    FEntite->GetService<IServiceASFichierBase>()->SetMaxDernieresBasesOuvertesVisibles(max);
    // The new maximum is not stored here: a refresh of the entity is requested instead, inside the
    // try so that its errors are shown as well.
    FEntite->ForcerActualisation(true, 0, 0);
  } catch (const Exception& e) {
    AfficherInformation(e.Message(), QString());
  }
}

QString TGestionASFichierBase::GetBaseOuverte(int32_t index) {
  // An index out of range gives an empty name rather than an exception, so callers may ask for
  // entry 0 of an empty list.
  if (index < 0 || index >= GetNombreBasesOuvertes()) return QString();
  return FDernieresBases[static_cast<size_t>(index)];
}

QString TGestionASFichierBase::DossierServeur(const QString& chemin) const {
  return TPath::Dossier(chemin, FormeCheminServeur(chemin));
}

void TGestionASFichierBase::TerminerCommande() {
  // The manager's own state is renewed before the entity is told to refresh, so that whatever the
  // refresh reads from here is already current.
  Actualiser();
  FEntite->ForcerActualisation(false, 0, 0);
}

bool TGestionASFichierBase::ChoisirFichierAOuvrir(QString& nomFichier) {
  const IPtr<IGUIChoixFichier> choix = FEntite->GUIChoixFichier(false, kOptionsChoixBaseAOuvrir);
  TypeDefinitionsFiltre filtres;
  // The name is used both ways: on entry its folder is where the chooser starts, on return it
  // holds the choice. The default extension is passed without its dot, hence mid(1): ".velmo"
  // becomes "velmo".
  FFournisseur->GetFiltresBases(filtres, false);
  return choix->ChoisirFichier(nomFichier, false, QString(), QString(), DossierServeur(nomFichier),
                               FFournisseur->GetExtensionBase().mid(1), filtres, false);
}

IPtr<IGUIChoixFichier> TGestionASFichierBase::ChoisirFichierAEnregistrer(bool forcerLocal, QString& nom,
                                                                         const QString& extension,
                                                                         const QString& repertoireInitial,
                                                                         const QString& titre,
                                                                         uint32_t optionsSupplementaires) {
  const IPtr<IGUIChoixFichier> choix =
      FEntite->GUIChoixFichier(forcerLocal, kOptionsChoixBaseAEnregistrer | optionsSupplementaires);
  const TypeDefinitionsFiltre filtres =
      TypeDefinitionsFiltre::Create({TypeDefinitionFiltre::Create(SFiltreBasesFichier.Charger(), extension)}, false);
  const QString t = titre.isEmpty() ? STitreEnregistrerBaseSous.Charger() : titre;
  // Null means the user gave up. Otherwise the chooser itself is returned, because
  // CreerUneCopieDeLaBase writes the file through the same object.
  if (!choix->ChoisirFichierPourSauvegarde(nom, false, t, QString(), repertoireInitial, extension, filtres))
    return nullptr;
  return choix;
}

bool TGestionASFichierBase::ChoisirNomEnregistrerSous(bool forcerLocal, const QString& nomInitial, const QString& titre,
                                                      QString& nom) {
  // The output is overwritten at once, so it no longer holds the caller's value even when the
  // choice is cancelled.
  nom = nomInitial;
  return ChoisirFichierAEnregistrer(forcerLocal, nom, FFournisseur->GetExtensionBase(),
                                    nomInitial.isEmpty() ? QString() : DossierServeur(nomInitial), titre, 0) != nullptr;
}

bool TGestionASFichierBase::ConfirmerFichierSurLecteurReseau(const QString& nom) {
  // Only a UNC path asks the question; any answer other than yes stops the command.
  if (!EstCheminUNC(nom)) return true;
  return DemanderConfirmation(SConfirmationFichierLecteurReseau.Charger(), QString()) == kResultatOui;
}

// Asks the server to load a base, with an optional second name under which it is to be saved. True
// means that the call succeeded and returned no traces; a load that ended with traces answers
// false. Without the service it answers false at once and refreshes nothing.
bool TGestionASFichierBase::ChargerFichierBase(const QString& nom, const QString& nomEnregistrerSous,
                                               bool contexteExemple) {
  IPtr<IServiceASFichierBase> service;
  if (!FEntite->TryGetService(service)) return false;
  bool resultat = false;
  try {
    QString traces;
    service->ChargerBase(nom, nomEnregistrerSous, ToucheMajEnfoncee(), contexteExemple, traces);
    // Traces are shown when the option allows it, but they make the result false in either case.
    // The viewer is created at the first need and kept for later loads.
    if (!traces.isEmpty() && OptionsLibrairies().netbase.affichageTrace) {
      if (!FAfficheurTrace) {
        IInformationApplication* application = FEntite->InformationApplication();
        FAfficheurTrace = CreerAfficheurTrace(application ? application->Nom() : QString());
      }
      if (FAfficheurTrace)
        FAfficheurTrace->Afficher(STitreErreursLectureBase.Charger(), traces, QString(), false, kModeTraceModal);
    }
    resultat = traces.isEmpty();
  } catch (const EExceptionGFADDemandeEnregistrerSous& e) {
    QString nomChoisi;
    if (!ChoisirNomEnregistrerSous(false, nom, e.FTitre, nomChoisi)) return false;
    // The inner call does its own TerminerCommande, hence the direct return. When the user cancels
    // just above, no refresh takes place.
    return ChargerFichierBase(nom, nomChoisi, contexteExemple);
  } catch (const Exception& e) {
    AfficherErreur(e, STitreOuvertureBaseImpossible.Charger());
  }
  // Reached after a success and after a shown error alike, since a failed load may also have
  // changed what the server holds.
  TerminerCommande();
  return resultat;
}

void TGestionASFichierBase::OuvrirUneBase() {
  QString nom = FInfosBaseChargee.NomFichier;
  if (!ChoisirFichierAOuvrir(nom)) return;
  if (!ConfirmerFichierSurLecteurReseau(nom)) return;
  // The current base is closed after both dialogs, so cancelling either leaves it open.
  FermerLaBase();
  // The suspension is a named local, so it lasts until the function returns and covers the whole
  // load, including any dialog opened during it.
  const TSuspensionControleActivite suspension(FEntite->VerrouillageAdmin());
  ChargerFichierBase(nom, QString(), false);
}

bool TGestionASFichierBase::OuvrirFichierBase(const QString& nomFichier, bool contexteExemple) {
  const TSuspensionControleActivite suspension(FEntite->VerrouillageAdmin());
  return ChargerFichierBase(nomFichier, QString(), contexteExemple);
}

void TGestionASFichierBase::FermerLaBase() {
  IPtr<IServiceASFichierBase> service;
  if (!FEntite->TryGetService(service)) return;
  try {
    service->FermerBase();
  } catch (const Exception& e) {
    // The error is shown and not passed on, so callers such as OuvrirUneBase go on to their next
    // step even when the closing failed.
    AfficherErreur(e);
  }
  TerminerCommande();
}

void TGestionASFichierBase::EnregistrerLaBase() {
  const IPtr<IServiceASFichierBase> service = FEntite->GetService<IServiceASFichierBase>();
  try {
    service->EnregistrerBase();
  } catch (const Exception& e) {
    AfficherErreur(e);
  }
  TerminerCommande();
}

void TGestionASFichierBase::EnregistrerLaBaseSous() {
  const IPtr<IServiceASFichierBase> service = FEntite->GetService<IServiceASFichierBase>();
  QString nom = FInfosBaseChargee.NomFichier;
  if (!ChoisirFichierAEnregistrer(false, nom, FFournisseur->GetExtensionBase(), QString(),
                                  STitreEnregistrerBaseSous.Charger(), 0))
    return;
  try {
    service->EnregistrerBaseSous(nom);
  } catch (const Exception& e) {
    AfficherErreur(e);
  }
  TerminerCommande();
}

void TGestionASFichierBase::CreerUneBase() {
  // Taken before any dialog: a server without this service raises before the user has entered
  // anything.
  const IPtr<IServiceASFichierBaseTremline> service = FEntite->GetService<IServiceASFichierBaseTremline>();
  const IPtr<IParametrageGrilleNouvelleBase> grille =
      TSingletonDictionnaireExtensions::GetExtension<IParametrageGrilleNouvelleBase>();
  TypeParametresGrilleNouvelleBase parametres{};
  IInformationApplication* application = FEntite->InformationApplication();
  // Without application information, the grid defaults are those of FRANCE and POV_VELMO. The user
  // can still edit them in the dialog that follows.
  grille->InitSelonPays(parametres, application ? application->Pays() : FRANCE,
                        application ? application->Produit() : POV_VELMO);
  if (!grille->EditerParametresGrille(parametres)) return;
  QString nom;
  const QString dossier =
      FInfosBaseChargee.NomFichier.isEmpty() ? QString() : DossierServeur(FInfosBaseChargee.NomFichier);
  if (!ChoisirFichierAEnregistrer(false, nom, FFournisseur->GetExtensionBase(), dossier, STitreCreerUneBase.Charger(),
                                  0))
    return;
  if (!ConfirmerFichierSurLecteurReseau(nom)) return;
  // From here the former base is closed; if the creation then fails, the error is shown and it is
  // not reopened.
  FermerLaBase();
  try {
    service->CreerBaseVide(parametres, nom);
  } catch (const Exception& e) {
    AfficherErreur(e);
  }
  TerminerCommande();
}

void TGestionASFichierBase::CreerUneCopieDeLaBase() {
  const IPtr<IServiceASFichierBase> service = FEntite->GetService<IServiceASFichierBase>();
  try {
    // The bytes are fetched from the server before the name is asked, so cancelling the chooser
    // merely drops them. The chooser is forced to be local because the copy is written on the
    // console's side.
    const TBytes octets = service->CreerCopieDeLaBase();
    QString nom;
    const IPtr<IGUIChoixFichier> local =
        ChoisirFichierAEnregistrer(true, nom, FFournisseur->GetExtensionBase(), QString(), QString(), 0);
    // The local chooser replaces the file in one step: a failure leaves it whole.
    if (local) local->EcrireFichier(nom, octets);
  } catch (const Exception& e) {
    AfficherErreur(e);
  }
}

bool TGestionASFichierBase::RecupererBaseCompactee(const QString& nomFichier) {
  return RecupererUneArchive(nomFichier, true);
}

bool TGestionASFichierBase::RecupererBaseChiffree() { return RecupererUneArchive(QString(), false); }

// Shared by the compressed and enciphered recoveries, which differ in the filters and default
// extension of the archive chooser. It settles the archive first, then the name of the base to
// produce, and leaves the work to DecompacterEtChargerArchive.
bool TGestionASFichierBase::RecupererUneArchive(const QString& nomFichier, bool compressee) {
  const QString extensionBase = FFournisseur->GetExtensionBase();
  QString archive;
  // The existence test looks at the console's own file system; an empty or unknown name leads to
  // the chooser instead of an error.
  if (!nomFichier.isEmpty() && QFileInfo::exists(nomFichier)) {
    archive = nomFichier;
  } else {
    const TypeDefinitionsFiltre filtres =
        compressee ? TypeDefinitionsFiltre::Create(
                         {TypeDefinitionFiltre::Create(SFiltreFichiersArchives.Charger(), u".zip"_qs)}, false)
                   : TypeDefinitionsFiltre::Create(
                         {TypeDefinitionFiltre::Create(SFiltreArchivesBase.Charger(), u".archs"_qs),
                          TypeDefinitionFiltre::Create(SFiltreSauvegardesBase.Charger(), u".sauvs"_qs)},
                         true);
    const IPtr<IGUIChoixFichier> choix = FEntite->GUIChoixFichier(false, kOptionsChoixBaseAOuvrir);
    if (!choix->ChoisirFichier(archive, false, STitreChoixArchiveARecuperer.Charger(), QString(), QString(),
                               compressee ? u"zip"_qs : u"archs"_qs, filtres, false))
      return false;
  }
  QString nomBase = NomBaseProposePourArchive(archive, extensionBase);
  if (!ChoisirFichierAEnregistrer(false, nomBase, extensionBase, DossierServeur(nomBase), QString(),
                                  kOptionsChoixSansEcrasement))
    return false;
  return DecompacterEtChargerArchive(archive, nomBase, false);
}

bool TGestionASFichierBase::DecompacterEtChargerArchive(const QString& archive, const QString& nomBase,
                                                        bool contexteExemple) {
  const IPtr<IServiceASFichierBaseTremline> service = FEntite->GetService<IServiceASFichierBaseTremline>();
  // The loaded base is closed before unpacking, so a failure or a false answer leaves the server
  // without it.
  FermerLaBase();
  try {
    if (service->DecompacterArchiveBase(archive, nomBase, FFournisseur->GetExtensionBase())) {
      OuvrirFichierBase(nomBase, contexteExemple);
      // True tells that the archive was unpacked; the result of the opening is not passed on.
      return true;
    }
  } catch (const Exception& e) {
    AfficherErreur(e);
  }
  return false;
}

void TGestionASFichierBase::OuvrirBaseExemple(const TypeBaseExemple& exemple) {
  QString nom;
  if (!ChoisirNomEnregistrerSous(false, QString(), STitrePersonnaliserBaseExemple.Charger(), nom)) return;
  // An archived example is unpacked under the chosen name and then opened. A plain one is loaded
  // from its own file with the chosen name as its save name.
  if (exemple.EstUneArchive) {
    DecompacterEtChargerArchive(exemple.NomFichier, nom, true);
  } else {
    ChargerFichierBase(exemple.NomFichier, nom, true);
  }
}

void TGestionASFichierBase::FabriquerUneArchive() {
  IInformationApplication* application = FEntite->InformationApplication();
  const TypeProduitOrvane produit = application ? application->Produit() : POV_NONASSIGNE;
  TypeChoixArchivage choix;
  if (!ChoisirArchivageBase(produit, FInfosBaseChargee.NomFichier, choix)) return;
  // The annexes that the supplier always archives are added to the user's choice, so leaving them
  // out of the dialog has no effect.
  const TypeFichiersAnnexesArchives annexes =
      UnionFichiersAnnexes(choix.FichiersAnnexes, FFournisseur->GetFichiersAnnexesToujoursArchives());
  try {
    const IPtr<IServiceASFichierBaseTremline> service = FEntite->GetService<IServiceASFichierBaseTremline>();
    service->FabriquerArchiveBaseLocale(choix.BaseAArchiver, choix.NomArchive, annexes);
  } catch (const Exception& e) {
    AfficherErreur(e);
  }
}

void TGestionASFichierBase::DechiffrerSeulement() {
  const IPtr<IServiceASFichierBase> service = FEntite->GetService<IServiceASFichierBase>();
  const TypeDefinitionsFiltre filtres =
      TypeDefinitionsFiltre::Create({TypeDefinitionFiltre::Create(SFiltreSauvegardesBase.Charger(), u".sauvs"_qs),
                                     TypeDefinitionFiltre::Create(SFiltreArchivesBase.Charger(), u".archs"_qs)},
                                    true);
  QString archive;
  const IPtr<IGUIChoixFichier> choix = FEntite->GUIChoixFichier(false, kOptionsChoixBaseAOuvrir);
  if (!choix->ChoisirFichier(archive, false, STitreDechiffrerSauvegarde.Charger(), QString(), QString(),
                             FFournisseur->GetExtensionBase().mid(1), filtres, false))
    return;
  // The kind is judged from the name, before a target is asked: "Base.arch.zip" is gfbCompresse
  // and is refused, "Base.archs" is accepted.
  if (GenreFichierBase(archive) != gfbChiffre) {
    AfficherInformation(SFichierPasArchiveSecurisee.Charger(), QString());
    return;
  }
  QString cible;
  if (!ChoisirFichierAEnregistrer(false, cible, u".zip"_qs, QString(), QString(), kOptionsChoixSansEcrasement)) return;
  try {
    service->DechiffrerArchiveBase(archive, cible);
  } catch (const Exception& e) {
    AfficherErreur(e);
  }
}

TypeFormeChemin FormeCheminServeur(const QString& chemin) {
  // A leading slash means Posix: "/srv/Base.velmo". Everything else is taken as Windows, including
  // "C:\Base.velmo", a UNC path with backslashes and an empty path.
  return chemin.startsWith(u'/') ? TypeFormeChemin::Posix : TypeFormeChemin::Windows;
}

TGestionASFichierBase* GestionASFichierBaseDe(TEntiteAdministrable* entite) {
  return entite ? entite->GetObjet<TGestionASFichierBase>() : nullptr;
}

QString NomBaseProposePourArchive(const QString& archive, const QString& extensionBase) {
  const TypeFormeChemin forme = FormeCheminServeur(archive);
  const QString nom = TPath::NomFichier(archive, forme);
  qsizetype longueurSuffixe = 0;
  // The double endings are tried first, because cutting at the last dot would leave "Base.arch"
  // from "Base.arch.zip". Here ".arch.zip" removes 9 of the 13 characters and leaves "Base".
  for (const char16_t* suffixe :
       {ExtensionArchive(leaArchives, gfbCompresse), ExtensionArchive(leaSauvegardes, gfbCompresse)}) {
    if (nom.endsWith(QString::fromUtf16(suffixe), Qt::CaseInsensitive)) {
      longueurSuffixe = QString::fromUtf16(suffixe).size();
      break;
    }
  }
  if (longueurSuffixe == 0) {
    // Other archives lose what follows their last dot: "Base.archs" has it at position 4, so 6
    // characters go. A name without a dot is kept whole.
    const qsizetype point = nom.lastIndexOf(u'.');
    if (point >= 0) longueurSuffixe = nom.size() - point;
  }
  // The pieces are joined without adding a separator, so this relies on TPath::Dossier keeping the
  // final one.
  return TPath::Dossier(archive, forme) + nom.left(nom.size() - longueurSuffixe) +
         QString::fromUtf16(kSuffixeBaseArchive) + extensionBase;
}

void CheminParDefautDerniereBase(QString& chemin, const QString& extension, const QString& sousDossier,
                                 bool effacerSiDefaut) {
  bool remplace = false;
  IPtr<IGestionDernieresBasesOuvertes> dernieres;
  // The most recent base is used when an extension provides the list and at least one base may be
  // remembered; otherwise the path becomes a mask in the user's documents folder.
  if (TSingletonDictionnaireExtensions::TryGetExtension(dernieres) && dernieres->GetMaxBasesOuvertesMemorisees() > 0) {
    chemin = dernieres->GetBaseOuverte(0);
    const QString suffixe = QFileInfo(chemin).suffix();
    const QString propre = extension.startsWith(u'.') ? extension.mid(1) : extension;
    if (suffixe.compare(propre, Qt::CaseInsensitive) != 0 && !QFileInfo::exists(chemin)) {
      chemin = TPath::Dossier(chemin) + u'*' + extension;
      remplace = true;
    }
  } else {
    chemin = TPath::AvecSeparateurFinal(plateforme::DossierDocumentsUtilisateur()) +
             (sousDossier.isEmpty() ? QString() : TPath::AvecSeparateurFinal(sousDossier)) + u'*' + extension;
    remplace = true;
  }
  const QString dossier = TPath::Dossier(chemin);
  // The folder may have disappeared since; the mask alone then remains. An empty folder is tested
  // as ".", the current one.
  if (!QDir(dossier.isEmpty() ? u"."_qs : dossier).exists()) {
    chemin = u'*' + extension;
    remplace = true;
  }
  // With effacerSiDefaut the caller gets a remembered path or nothing, never one of the masks
  // built above.
  if (effacerSiDefaut && remplace) chemin.clear();
}

void InstallerGestionFichierBase() {
  InstallerCreationGestionnaire(gstFichierBase, [](TGestionServeurAdministreServeurTremline* modele) {
    // The manager registers itself on the model in its constructor. It receives the
    // file-information supplier as a plain pointer from the model.
    Creer<TGestionASFichierBase>(modele, modele->FournisseurInfosFichier().get());
  });
}

}  // namespace orvane
