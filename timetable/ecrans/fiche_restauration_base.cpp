/*
 * Shows the archives and backups that can replace the base in service, and carries the user's
 * choice through to the replacement. ChoisirBaseARestaurer creates the dialog, has Construire fill
 * it, runs it modally and returns its results. Selection, button, menu and deletion all look rows
 * up in one shared listing, FInfos, and a choice is recorded in FResultats just before the dialog
 * closes. MettreEnServiceSauvegardeOuArchive then asks for a file name and a confirmation before
 * the server is touched. Construire has to run before the dialog is shown, because it creates both
 * the listing and the columns.
 */
#include "timetable/ecrans/fiche_restauration_base.h"

#include "application/messages/message_simple.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/systeme/progression.h"
#include "foundation/values/format_date_time.h"
#include "foundation/values/reglages_regionaux.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "timetable/ecrans/info_col_affichage_restauration_base.h"
#include "ui/controls/controles_skin.h"
#include "ui/forms/attentes/fabrique_mere_patience.h"
#include "ui/forms/fiches/fermeture_fiches.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"
#include "ui/forms/menus/menu_contextuel.h"
#include "ui/lists/panneau/skin_liste.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace orvane {

namespace {

// The list's fixed rows: the titles, then the base in service (held in the listing).
constexpr int32_t kLignesFixes = 2;
// The listing counts the base in service as an entry while the list counts only the rows below its
// fixed ones, so this one entry is subtracted when the list is sized.
constexpr int32_t kLignesFixesDansTable = 1;

// A date that cannot be formatted gives an empty string, so a question or hint is still shown,
// without its date.
QString DateLongue(TDateTime date) {
  try {
    return FormatDateTime(u"dd/mm/yyyy hh:nn", date, ReglagesRegionauxPartages());
  } catch (const Exception&) {
    return QString();
  }
}

// Zero means neither an archive nor a backup, which is the answer for the base in service; the
// popup menu uses it to disable its entries.
uint8_t GenreBaseDeLigne(const TypeAffichageRestaurationBase& l) {
  if (l.TypeRestauration == TypeAffichageRestauration::Archive) return kGenreEntreeArchive;
  if (l.TypeRestauration == TypeAffichageRestauration::Sauvegarde) return kGenreEntreeSauvegarde;
  return 0;
}

// Both tests are needed: the base in service has a file name too but must not be chosen or deleted
// here, and an entry without a full name gives nothing to open.
bool EstLigneFichier(const TypeAffichageRestaurationBase& l) {
  return l.TypeRestauration != TypeAffichageRestauration::Memoire && !l.StrNomFichierComplet.isEmpty();
}

// Cuts at the last dot only, so "lycee.2.velmo" becomes "lycee.2"; a name without a dot comes back
// unchanged.
QString SansExtension(const QString& nom) {
  const qsizetype point = nom.lastIndexOf(u'.');
  return point < 0 ? nom : nom.left(point);
}

}  // namespace

// Builds the controls and their connections only. The columns, the permitted actions and the rows
// depend on the services given to Construire.
TFicheRestaurationBase::TFicheRestaurationBase(QWidget* proprietaire) : TOvSkinForm(proprietaire, 1) {
  // Read before the captions are set, because the client says "put into service" where other
  // applications say "open". Without the extension, FGenreApplication keeps its initial value.
  if (IPtr<IInformationApplication> application; TSingletonDictionnaireExtensions::TryGetExtension(application))
    FGenreApplication = application->Genre();
  resize(740, 320);
  auto* disposition = new QVBoxLayout(this);
  FListeArchives = new TOvSkinListe(this);
  FListeArchives->setObjectName(u"ListeArchives"_qs);
  FListeArchives->SetAvecBoutonExportCSV(false);
  disposition->addWidget(FListeArchives, 1);
  auto* renomme = new QHBoxLayout;
  FLabelNomFichierRenomme = new TOvLabel(this);
  FLabelNomFichierRenomme->SetCaption(SLabelNomFichierRenomme.Charger());
  FEditNomFichierRenomme = new QLineEdit(this);
  renomme->addWidget(FLabelNomFichierRenomme);
  renomme->addWidget(FEditNomFichierRenomme, 1);
  FLabelNomFichierRenomme->hide();
  FEditNomFichierRenomme->hide();
  disposition->addLayout(renomme);
  auto* boutons = new QHBoxLayout;
  boutons->addStretch(1);
  FBtnRestauBase = new TOvButton(this);
  FBtnRestauBase->setObjectName(u"BtnRestauBase"_qs);
  FBtnRestauBase->SetCaption(
      (FGenreApplication == GAI_Client ? SBoutonMettreEnServiceRestauration : SBoutonOuvrirRestauration).Charger());
  FBtnRestauBase->setEnabled(false);
  FBtnClose = new TOvButton(this);
  FBtnClose->setObjectName(u"BtnClose"_qs);
  FBtnClose->SetCaption(SBoutonAnnulerRestauration.Charger());
  boutons->addWidget(FBtnRestauBase);
  boutons->addWidget(FBtnClose);
  disposition->addLayout(boutons);
  FPopupMenuListe = new TOvPopupMenu(this);
  FCmdConsulterArchive = FPopupMenuListe->addAction(SCmdConsulterArchive.Charger());
  FCmdMettreEnService =
      FPopupMenuListe->addAction((FGenreApplication == GAI_Client ? SCmdMettreEnService : SCmdOuvrirArchive).Charger());
  FPopupMenuListe->OnInitBeforePopup = [this](TOvPopupMenu*) { PopupMenuListeInitBeforePopup(); };
  connect(FCmdConsulterArchive, &QAction::triggered, this, [this] { ExecuterAction(kChoixConsulter); });
  connect(FCmdMettreEnService, &QAction::triggered, this, [this] { ExecuterAction(kChoixMettreEnService); });
  // FActionBouton is read at the click, not at connection time, so the action Construire selects
  // later is the one that runs.
  connect(FBtnRestauBase, &QPushButton::clicked, this, [this] { ExecuterAction(FActionBouton); });
  connect(FBtnClose, &QPushButton::clicked, this, [this] { SetModalResult(kResultatAnnuler); });
  FListeArchives->SurSelection = [this](QObject*) { ListeArchivesSurSelection(); };
  FListeArchives->SurAccederHint = [this](QObject*, int32_t, int32_t ligne, const QString& nomCol, int32_t&) {
    return HintCellule(ligne, false, TInfosAffichageRestaurationBase::GetColonneDeNom(nomCol));
  };
  FListeArchives->SurForcerHint = [](QObject*, int32_t, const QString&) { return true; };
}

TFicheRestaurationBase::~TFicheRestaurationBase() = default;

// Prepares the dialog for one use: services first, then the listing, the columns that read it, the
// permitted actions and finally the rows. A failure to get the current base's name is tolerated,
// and the dialog then works with an empty name.
void TFicheRestaurationBase::Construire(IGestionExploitationArchive* exploitation, IServiceInfosFichiersServeur* infos,
                                        IServiceRechercheSauvegardeArchivage* recherche,
                                        IAdminGestionArchivageSauvegarde* gestion, TypeActionsRestauration actions,
                                        TypeModeAffichageListeRestauration mode,
                                        TypeGenreAffichageRestaurationBase genre, IProgression* progression) {
  FExploitation = exploitation;
  FServiceInfos = infos;
  FRecherche = recherche;
  FGestion = gestion;
  FGenre = genre;
  FNomCompletBaseEnMemoire.clear();
  if (FServiceInfos) {
    try {
      FNomCompletBaseEnMemoire = FServiceInfos->NomCompletBaseEnMemoire();
    } catch (const Exception&) {
      FNomCompletBaseEnMemoire.clear();
    }
  }
  const QString nom = NomFichierServeur(FNomCompletBaseEnMemoire);
  const qsizetype point = nom.lastIndexOf(u'.');
  // The extension, dot included, is later passed to NomFichierPropose. "lycee.velmo" gives
  // ".velmo", and so does an empty or dotless name, through the default.
  FExtensionBase = point < 0 ? u".velmo"_qs : nom.mid(point);
  // Must exist before the columns are created and the list is filled: each column receives this
  // raw pointer, and RemplirListe dereferences it.
  FInfos = std::make_unique<TInfosAffichageRestaurationBase>(infos, recherche, gestion, kLignesFixes,
                                                             kLignesFixesDansTable, mode);
  // Asked once and kept: it governs deletion, and on the client it also decides whether the menu
  // offers to put a base into service. The popup menu asks again for the kind of row selected.
  FSuppressionPermise = FExploitation && FExploitation->PermetActionSurBase(0, 0);
  // Only an exceptional file row may be deleted, and only when the manager allows it.
  FListeArchives->SurRequeteSuppression = [this](QObject*, const TListCoord& cellule) {
    TypeAffichageRestaurationBase l;
    return FSuppressionPermise && LigneDeLaListe(FListeArchives->Vue().LigneDeRow(cellule.Y), l) &&
           EstLigneFichier(l) && l.EstExceptionnel;
  };
  // The request handler works from a grid row that must be converted to a line, whereas the
  // selection already gives a line. Only the first selected line is deleted, even if several are
  // selected.
  FListeArchives->SurSuppression = [this](QObject*) {
    if (FListeArchives->NombreLignesSelectionnees() > 0) SupprimerLigne(FListeArchives->GetLigneSelectionnee(1));
  };
  setWindowTitle(Format(STitreRestaurationBase, {SansExtension(nom)}));
  FBtnClose->SetCaption(SBoutonAnnulerRestauration.Charger());

  // The order of this vector is the order on screen. The five extra counters of MALR_BRLVELMO go
  // between the date and the common counters.
  std::vector<TypeColonneAffichageRestaurationBase> colonnes = {TCAC_Type, TCAC_DateHeure};
  if (mode == MALR_BRLVELMO)
    colonnes.insert(colonnes.end(),
                    {TCAC_NbDevoirs, TCAC_NbEvaluations, TCAC_NbAbsencesEleves, TCAC_NbAppreciations, TCAC_NbNotes});
  colonnes.insert(colonnes.end(), {TCAC_NbCours, TCAC_NbMatieres, TCAC_NbProfs, TCAC_NbClasses, TCAC_NbParties,
                                   TCAC_NbGroupes, TCAC_NbSalles, TCAC_NbEleves, TCAC_NbResponsables, TCAC_NbPersonnels,
                                   TCAC_NbAbsences, TCAC_NbRencontres, TCAC_NbConseils, TCAC_NbMefs, TCAC_NbServPrev});
  for (const TypeColonneAffichageRestaurationBase c : colonnes)
    TInfoColAffichageRestaurationBase::CreateCol(FListeArchives, c, FInfos.get());
  // The type and date columns, inserted first, are the two that stay fixed, so a row can still be
  // identified when the counters scroll.
  FListeArchives->SetFixedCols(2);
  FListeArchives->SetFixedRows(kLignesFixes);

  // The actions allowed: consult (8) first, else put into service (4).
  const bool mettreEnService =
      (actions & kActionMettreEnService) != 0 && (FGenreApplication != GAI_Client || FSuppressionPermise);
  const bool consulter = (actions & kActionConsulter) != 0;
  FCmdMettreEnService->setVisible(mettreEnService);
  FCmdConsulterArchive->setVisible(consulter);
  // With neither entry visible the menu is not attached, which avoids an empty popup.
  if (mettreEnService || consulter) FListeArchives->SetPopupMenu(FPopupMenuListe);
  // The button carries a single action. With both bits set (8 + 4 = 12) it consults, and putting
  // into service is left to the menu.
  if (consulter) {
    FActionBouton = kChoixConsulter;
    FBtnRestauBase->SetCaption(SBoutonConsulterRestauration.Charger());
  } else if ((actions & kActionMettreEnService) != 0) {
    FActionBouton = kChoixMettreEnService;
  } else {
    // With no action the dialog is a plain listing: zero makes ExecuterAction return at once and
    // stops the selection handler from enabling the button.
    FActionBouton = 0;
    FBtnRestauBase->hide();
    FBtnClose->SetCaption(SBoutonFermerRestauration.Charger());
  }
  FBtnRestauBase->setEnabled(false);
  RemplirListe(progression);
}

// Also used after a deletion, so it relies only on members that Construire has set. Five entries
// in the listing give four rows; an empty listing would give -1, hence the floor at zero.
void TFicheRestaurationBase::RemplirListe(IProgression* progression) {
  FInfos->Actualiser(FNomCompletBaseEnMemoire, progression, FGenre);
  FListeArchives->SetNombreLignes(std::max(0, FInfos->NombreDeRestaurationBase() - kLignesFixesDansTable));
}

// Lines count from 1 below the fixed rows, so zero or less is refused before the listing converts
// the number to its own. Also false before Construire, when there is no listing.
bool TFicheRestaurationBase::LigneDeLaListe(int32_t ligne, TypeAffichageRestaurationBase& l) const {
  return FInfos && ligne >= 1 && FInfos->AffichageDeLigneNumero(FInfos->LigneSelectionnee2Ligne(ligne), l);
}

// Only the first selected line counts. On false, l may still hold the row's data, for instance
// when the row is not a file, so callers must test the result before relying on it.
bool TFicheRestaurationBase::LigneFichierSelectionnee(TypeAffichageRestaurationBase& l) const {
  if (FListeArchives->NombreLignesSelectionnees() <= 0) return false;
  return LigneDeLaListe(FListeArchives->GetLigneSelectionnee(1), l) && EstLigneFichier(l);
}

void TFicheRestaurationBase::ListeArchivesSurSelection() {
  TypeAffichageRestaurationBase l;
  if (FActionBouton != 0) FBtnRestauBase->setEnabled(LigneFichierSelectionnee(l));
}

// Common end of the button and both menu entries. Consulting is confirmed here; putting into
// service is not, because its confirmations follow once the dialog has closed.
void TFicheRestaurationBase::ExecuterAction(uint8_t action) {
  TypeAffichageRestaurationBase l;
  if (action == 0 || !LigneFichierSelectionnee(l)) return;
  const uint8_t genre = GenreBaseDeLigne(l);
  if (action == kChoixConsulter) {
    const TexteRessource& question =
        l.TypeRestauration == TypeAffichageRestauration::Archive ? SConsultationArchive : SConsultationSauvegarde;
    if (DemanderConfirmation(Format(question, {DateLongue(l.DateHeure)}), windowTitle()) != kResultatOui) {
      // A refusal clears the results and leaves the dialog open, so another row can be chosen.
      FResultats = {};
      return;
    }
  }
  // The results are filled before the modal result is set, since the caller reads them as soon as
  // the modal loop ends. Closing by the other button leaves them without a choice.
  FResultats.Action = action;
  FResultats.NomFichierComplet = l.StrNomFichierComplet;
  FResultats.DateHeure = l.StrDateHeure;
  FResultats.GenreBase = genre;
  FResultats.NomEnregistrerSous =
      FExploitation ? FExploitation->NomFichierPropose(genre, l.StrNomBaseOriginal, FExtensionBase) : QString();
  SetModalResult(kResultatOk);
}

void TFicheRestaurationBase::PopupMenuListeInitBeforePopup() {
  TypeAffichageRestaurationBase l;
  const bool fichier = LigneFichierSelectionnee(l) && GenreBaseDeLigne(l) != 0;
  FCmdConsulterArchive->setEnabled(fichier);
  // Everything that is not an archive gets 2 here, which is sound only because fichier, tested
  // first below, already excludes rows that are neither archive nor backup.
  const uint8_t genreLigne = l.TypeRestauration == TypeAffichageRestauration::Archive ? 1 : 2;
  FCmdMettreEnService->setEnabled(fichier && FExploitation && FExploitation->PermetActionSurBase(0, genreLigne));
}

// The type column shows the folder and the date column the file name, except for the base in
// service, which shows a fixed text and its full path. The other columns show their own hint,
// unless the row has no identity data to count from.
QString TFicheRestaurationBase::HintCellule(int32_t ligne, bool entete,
                                            TypeColonneAffichageRestaurationBase colonne) const {
  if (entete) return TInfosAffichageRestaurationBase::GetHintColonne(colonne);
  TypeAffichageRestaurationBase l;
  if (!LigneDeLaListe(ligne, l)) return QString();
  const bool memoire = l.TypeRestauration == TypeAffichageRestauration::Memoire;
  switch (colonne) {
    case TCAC_Type: return memoire ? SHintBaseEnMemoire.Charger() : l.StrNomRepertoireSeul;
    case TCAC_DateHeure: return memoire ? l.StrNomFichierComplet : l.StrNomFichierSeul;
    default:
      return l.StrCarteIdentite.isEmpty() ? SInformationNonDisponibleVersionBase.Charger()
                                          : TInfosAffichageRestaurationBase::GetHintColonne(colonne);
  }
}

// Empty for an ordinary row, so only an exceptional archive gets this extra line.
QString TFicheRestaurationBase::InfoFantome(int32_t ligne) const {
  TypeAffichageRestaurationBase l;
  if (!LigneDeLaListe(ligne, l) || !l.EstExceptionnel) return QString();
  return Format(SInfoArchiveAvantMiseEnService, {DateLongue(l.DateHeure)});
}

// Repeats the conditions of the deletion request instead of relying on the list to have checked
// them. The row is copied into l first, so its name and date remain usable throughout.
void TFicheRestaurationBase::SupprimerLigne(int32_t ligne) {
  TypeAffichageRestaurationBase l;
  if (!FSuppressionPermise || !LigneDeLaListe(ligne, l) || !EstLigneFichier(l) || !l.EstExceptionnel) return;
  const QString quoi = Format(SArchiveFaiteAvantMiseEnService, {DateLongue(l.DateHeure)});
  if (DemanderConfirmation(Format(SConfirmationSuppressionRestauration, {quoi}), windowTitle()) != kResultatOui) return;
  try {
    if (FServiceInfos) FServiceInfos->SupprimerFichier(l.StrNomFichierComplet);
  } catch (const Exception&) {
    // The list is reloaded whatever became of the file.
  }
  const IPtr<IProgression> progression =
      DemarrerNouvelleProgression(SRechargementInformationsRestauration.Charger(), OvPOPourcentageProgression, true);
  RemplirListe(progression.get());
  if (progression) progression->Masquer();
}

// The result can be null, so callers test it before hiding it. With demarrer false the progression
// is created but not shown.
IPtr<IProgression> DemarrerNouvelleProgression(const QString& texte, TOvPatienceOptions options, bool demarrer) {
  IPtr<IProgression> progression = NouvelleProgression(options, texte);
  if (progression && demarrer) progression->Afficher();
  return progression;
}

TypeResultatsRestauration ChoisirBaseARestaurer(IGestionExploitationArchive* exploitation,
                                                IServiceInfosFichiersServeur* infos,
                                                IServiceRechercheSauvegardeArchivage* recherche,
                                                IAdminGestionArchivageSauvegarde* gestion,
                                                TypeActionsRestauration actions,
                                                TypeModeAffichageListeRestauration mode,
                                                TypeGenreAffichageRestaurationBase genre) {
  const IPtr<IProgression> progression =
      DemarrerNouvelleProgression(SRechercheSauvegardesEtArchives.Charger(), OvPOInfinie, true);
  TFicheRestaurationBase fiche(FicheParentePourDialogue(nullptr));
  fiche.Construire(exploitation, infos, recherche, gestion, actions, mode, genre, progression.get());
  if (progression) progression->Masquer();
  const TInfosAffichageRestaurationBase* listing = fiche.Infos();
  // An interrupted search returns empty results without showing the dialog, which callers read as
  // no choice made.
  if (listing->TraitementInterrompuParUtilisateur()) return {};
  // A list cut short is said so before anything can be chosen in it.
  if (listing->ListeIncomplete())
    AfficherInformation(Format(SListeRestaurationIncomplete, {listing->ErreurListe()}), fiche.windowTitle());
  fiche.ExecuterModal();
  return fiche.Resultats();
}

// Any kind other than an archive is worded as a backup, so the caller must have ruled out unknown
// kinds. The phrase naming the file is built first because both the title and the explanation
// contain it.
TypeTextesMiseEnService TextesMiseEnService(uint8_t genreBase, const QString& dateHeure, const QString& nomBase) {
  const bool archive = genreBase == kGenreEntreeArchive;
  const QString quoi = Format(archive ? SArchiveDuRestauration : SSauvegardeDuRestauration, {dateHeure});
  TypeTextesMiseEnService textes;
  textes.Titre = Format(archive ? STitreMiseEnServiceDeL : STitreMiseEnServiceDeLa, {quoi});
  textes.Explication = SServeurVaEtreArrete.Charger() + u' ' +
                       Format(archive ? SRemplacementBaseCouranteL : SRemplacementBaseCouranteLa, {quoi, nomBase}) +
                       u' ' + SSaisirAutreNomRestauration.Charger();
  return textes;
}

// True only once the file is in service. Each refusal along the way returns false before
// MettreEnServiceFichier is called, so the current base is still in place.
bool MettreEnServiceSauvegardeOuArchive(IGestionExploitationArchive* exploitation, IServiceInfosFichiersServeur* infos,
                                        IServiceRechercheSauvegardeArchivage* recherche,
                                        IAdminGestionArchivageSauvegarde* gestion, IASUtilFichier* utilFichier,
                                        TypeActionsRestauration actions, TypeModeAffichageListeRestauration mode) {
  if (!exploitation || !infos || !gestion) return false;
  // Renaming is removed whatever the manager allows. The same filtered set opens the dialog and is
  // checked again against the choice that comes back.
  const TypeActionsRestauration permises = exploitation->FiltrerActionsPossibles(actions) & ~kActionRenommer;
  const TypeResultatsRestauration choix =
      ChoisirBaseARestaurer(exploitation, infos, recherche, gestion, permises, mode, GARB_SauvegardesEtArchives);
  if (choix.Action != kChoixMettreEnService || (permises & kActionMettreEnService) == 0 ||
      choix.NomFichierComplet.isEmpty() ||
      (choix.GenreBase != kGenreEntreeArchive && choix.GenreBase != kGenreEntreeSauvegarde) || !utilFichier)
    return false;
  const QString courant = infos->NomCompletBaseEnMemoire();
  // The preliminary step matches what was chosen: archiving for an archive, a backup for a backup.
  // It is provisional until the target name is known.
  TypesActionAFaireAvant avant;
  avant.Inclure(choix.GenreBase == kGenreEntreeArchive ? TypeActionAFaireAvant::eAAFA_Archivage
                                                       : TypeActionAFaireAvant::eAAFA_Sauvegarde);
  const TypeTextesMiseEnService textes =
      TextesMiseEnService(choix.GenreBase, choix.DateHeure, SansExtension(NomFichierServeur(courant)));
  AfficherInformation(textes.Explication, textes.Titre);
  // The default name in the current base's folder; the current name without one.
  const QString propose = choix.NomEnregistrerSous.isEmpty()
                              ? courant
                              : RepertoireFichierServeur(courant) + NomFichierServeur(choix.NomEnregistrerSous);
  QString nom;
  if (!utilFichier->ChoisirNomEnregistrerSous(false, propose, STitreEnregistrerBaseSous.Charger(), nom)) return false;
  // The preliminary step is kept only if the chosen name is the current base's, ignoring case:
  // "Lycee.velmo" and "lycee.velmo" in the same folder count as one. Under another name the
  // current file is not the target, so the set is emptied.
  if (nom.compare(courant, Qt::CaseInsensitive) != 0) avant = TypesActionAFaireAvant();
  if (!exploitation->ConfirmerArretServeur(textes.Titre)) return false;
  if (!exploitation->MettreEnServiceFichier(choix.NomFichierComplet, nom, avant)) return false;
  // The console is disconnected: every form but the main window goes.
  FermerToutesLesFiches(FichePrincipale());
  return true;
}

// The outcome is dropped, so the caller learns nothing of a refusal. The display mode arrives as a
// byte and is cast without a range check, so it must be a value of the enumeration.
void TRestaurationBase::OuvrirRestauration(IGestionExploitationArchive* exploitation,
                                           IServiceInfosFichiersServeur* infos,
                                           IServiceRechercheSauvegardeArchivage* recherche,
                                           IAdminGestionArchivageSauvegarde* gestion, IASUtilFichier* utilFichier,
                                           TypeActionsRestauration actions, uint8_t modeAffichage) {
  MettreEnServiceSauvegardeOuArchive(exploitation, infos, recherche, gestion, utilFichier, actions,
                                     static_cast<TypeModeAffichageListeRestauration>(modeAffichage));
}

// Answers for the restore interface first and leaves every other identifier to the base class.
bool TRestaurationBase::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IRestaurationBase>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
