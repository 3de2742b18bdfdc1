/*
 * Runs the modal selection lists of the HTTP configuration and the tests started from them. The
 * editable contents forward what the list asks to their model, while the proposals keep their own
 * copies and apply the chosen one to the configuration. Each Choisir or Afficher method builds a
 * content and a form on the stack, runs the form and reads the outcome. A tester takes the chosen
 * line from the form, runs the test under a progress indication, then opens the results list over
 * it. Scoped guards restore the button and hide the progress on return or exception.
 */
#include "http/ecrans/contenus_selec_config_clients_http.h"

#include "application/boucle/modificateurs_clavier.h"
#include "application/messages/message_simple.h"
#include "application/skin/gestion_cache_images.h"
#include "foundation/systeme/processus.h"
#include "platform/dossiers/dossiers_xdg.h"
#include "ui/controls/saisie_en_place.h"
#include "ui/forms/attentes/fabrique_mere_patience.h"
#include "ui/selection/liste_selec.h"

#include <QSaveFile>

namespace orvane {

namespace {

inline constexpr int32_t kLongueurSaisieMax = 200;

// The lines chosen in the form.
std::vector<int32_t> LignesChoisies(TListeSelec* liste) {
  // A missing list counts as no line chosen.
  return liste ? liste->GetLignesCochees() : std::vector<int32_t>{};
}

// The options of the forms of these lists.
inline constexpr TypeOptionsSelec kOptionsFormes = cSelecModale | cSelecResterSurPerteFocus | cSelecResizeable;

// The options of the proxy and address lists.
inline constexpr TypeOptionsListeSelec kOptionsListesEditables =
    OptionSelec(cSelecAvecLigneNouveau) | OptionSelec(cSelecEditableDoubleClic) | OptionSelec(cSelecSupprPoubelle) |
    OptionSelec(cSelecSupprAvecInfoFantome) | OptionSelec(cSelecSansBoutonRecherche);

// The columns of the form (declared widths), column 0 the only editable one.
void PreparerForme(TOvSelec& selec, const std::vector<int32_t>& largeurs) {
  // Columns are shown in their natural order: widths {-300, -70, -130} give columns {0, 1, 2}.
  std::vector<int32_t> colonnes(largeurs.size());
  for (size_t i = 0; i < colonnes.size(); ++i) colonnes[i] = static_cast<int32_t>(i);
  selec.Liste()->DefinirColonnes(colonnes, largeurs);
  selec.Liste()->DefinirColonnesEditables({0}, {0});
}

}  // namespace

TProgressionAffichee::TProgressionAffichee(const QString& titre)
    : FProgression(NouvelleProgression(OvPOInfinie, titre)) {
  // Without a progress object the guard does nothing, here and in the destructor.
  if (FProgression) FProgression->Afficher();
}

TProgressionAffichee::~TProgressionAffichee() {
  if (FProgression) FProgression->Masquer();
}

TBoutonPendantAttente::TBoutonPendantAttente(QWidget* bouton) : FBouton(bouton) {
  if (FBouton) FBouton->setEnabled(false);
}

TBoutonPendantAttente::~TBoutonPendantAttente() {
  // The QPointer becomes null if the button is destroyed during the wait, so a dead widget is not
  // touched. The button comes back enabled whatever its state was before.
  if (FBouton) FBouton->setEnabled(true);
}

bool MajEtCtrlSeulesEnfoncees() { return ModificateursClavier() == (kModificateurMaj | kModificateurCtrl); }

// ---- TContenuSelecConfigHttp

bool TContenuSelecConfigHttp::Remplir(TListeSelec*, std::vector<int32_t>& lignesCochees,
                                      std::vector<int32_t>& lignesDecochees, int32_t& nbLignes,
                                      bool conserverSelection) {
  // The model is read again first, because the count and the line checks below depend on its
  // present lines.
  FModele.Relire();
  nbLignes = static_cast<int32_t>(FModele.Lignes().size());
  const auto horsListe = [nbLignes](int32_t l) { return l < 0 || l >= nbLignes; };
  // Lines that no longer exist are dropped: with 3 lines left, {1, 5} becomes {1}.
  std::erase_if(lignesCochees, horsListe);
  std::erase_if(lignesDecochees, horsListe);
  const int32_t courante = FModele.LigneCourante();
  // The model's current line replaces the selection when it is not to be kept or when nothing of
  // it survived. Without a current line (negative), the remaining selection stays as it is.
  if (courante >= 0 && (!conserverSelection || lignesCochees.empty())) lignesCochees = {courante};
  return false;
}

bool TContenuSelecConfigHttp::Valider(TListeSelec* liste, const std::vector<int32_t>&, const std::vector<int32_t>&) {
  // The choice is read from the list itself; the two vectors received are ignored.
  FModele.Valider(LignesChoisies(liste));
  return true;
}

QString TContenuSelecConfigHttp::GetTexte(TListeSelec*, int32_t colonne, int32_t ligne) {
  return FModele.Texte(colonne, ligne);
}

QString TContenuSelecConfigHttp::GetTitre(TListeSelec*, int32_t colonne, TypeLigneTitre) {
  return FModele.Titre(colonne);
}

bool TContenuSelecConfigHttp::EstLectureSeule(TListeSelec*, int32_t, int32_t ligne) {
  // An index outside the lines is not read-only, in step with Editer, which takes it as a new
  // entry. Shift and Ctrl are read at each call, so the answer can change while the list is open.
  return ligne >= 0 && ligne < FModele.Lignes().size() && !FModele.Modifiable(ligne, MajEtCtrlSeulesEnfoncees());
}

bool TContenuSelecConfigHttp::Editer(TListeSelec* liste, TypeModeEditionSelec mode, int32_t colonne, int32_t& ligne) {
  // An index outside the lines is edited as a new entry even if the mode does not say so, which
  // also protects the read of Lignes()[ligne] below.
  const bool nouveau = mode == cEditSelecNouveau || ligne < 0 || ligne >= FModele.Lignes().size();
  if (!nouveau) {
    // Asked before Modifiable, so that a derived list can divert the edit of a line that cannot be
    // modified.
    if (DetournerEdition(ligne)) return false;
    if (!FModele.Modifiable(ligne, MajEtCtrlSeulesEnfoncees())) return false;
  }
  QString texte = nouveau ? QString() : FModele.Lignes()[ligne];
  TypeToucheDeValidation touche{};
  // When the entry returns false, the typed text is dropped and the model is not called. The value
  // -1 stands for the new row, here and in Saisir.
  if (!SaisirTexteDansListe(liste->ZoneSaisie(), liste->ColonneSaisie(colonne), liste->RowSaisie(nouveau ? -1 : ligne),
                            kLongueurSaisieMax, true, false, nullptr, touche, texte))
    return false;
  QString erreur;
  if (FModele.Saisir(nouveau ? -1 : ligne, texte, erreur)) return true;
  // A refusal without a text stays silent.
  if (!erreur.isEmpty()) AfficherMessage(erreur);
  return false;
}

bool TContenuSelecConfigHttp::PeutSupprimer(TListeSelec*, const std::vector<int32_t>& lignes, QString& message) {
  return FModele.PeutSupprimer(lignes, MajEtCtrlSeulesEnfoncees(), message);
}

bool TContenuSelecConfigHttp::Supprimer(TListeSelec*, const std::vector<int32_t>& lignes) {
  return FModele.Supprimer(lignes);
}

// ---- TContenuSelecProxy

bool TContenuSelecProxy::Choisir(IConfigClientsHttp* config, IAttente* attente, bool https) {
  // The tester holds raw pointers to the content and the form, and the button's callback holds a
  // reference to the tester. All three are locals that outlive Executer, and the tester, declared
  // last, is destroyed first.
  const IPtr<TContenuSelecProxy> contenu(orvane::Creer<TContenuSelecProxy>(config, attente, https));
  TOvSelec selec(STitreServeursProxy.Charger());
  PreparerForme(selec, {1});
  TTesteurProxy testeur(config, attente, &selec, contenu.get());
  selec.DefinirBoutonCustom(SBoutonTester.Charger(), [&testeur](const QRect&) {
    testeur.Tester();
    return cActionNeutre;
  });
  return selec.Executer(contenu.get(), kOptionsFormes, kOptionsListesEditables) == kResultatOk;
}

// ---- TContenuSelecException

TypeEtatCoche TContenuSelecException::GetEtatCocheInitial(TListeSelec*, int32_t ligne) {
  return FModele.CocheeAuDepart(ligne) ? cEtatCoche : cEtatDecoche;
}

bool TContenuSelecException::Choisir(IConfigClientsHttp* config) {
  const IPtr<TContenuSelecException> contenu(orvane::Creer<TContenuSelecException>(config));
  TOvSelec selec(STitreServeursAccesDirect.Charger());
  PreparerForme(selec, {1});
  // Check boxes let several exceptions be chosen together; GetEtatCocheInitial gives their
  // starting state.
  const TypeOptionsListeSelec options = OptionSelec(cSelecAvecCheck) | OptionSelec(cSelecAvecLigneNouveau) |
                                        OptionSelec(cSelecEditableDoubleClic) | OptionSelec(cSelecSupprPoubelle) |
                                        OptionSelec(cSelecToujoursValidable) | OptionSelec(cSelecSansBoutonRecherche);
  return selec.Executer(contenu.get(), kOptionsFormes, options) == kResultatOk;
}

// ---- TContenuSelecUrlConfig

bool TContenuSelecUrlConfig::Choisir(IConfigClientsHttp* config, IAttente* attente) {
  const IPtr<TContenuSelecUrlConfig> contenu(orvane::Creer<TContenuSelecUrlConfig>(config, attente));
  TOvSelec selec(STitreAdressesConfigAuto.Charger());
  PreparerForme(selec, {-300});
  // Declared after the form and the content it points to, and alive until Executer returns, since
  // the button calls it.
  TTesteurUrlConfig testeur(config, attente, &selec, contenu.get());
  selec.DefinirBoutonCustom(SBoutonTester.Charger(), [&testeur](const QRect&) {
    testeur.Tester();
    return cActionNeutre;
  });
  return selec.Executer(contenu.get(), kOptionsFormes, kOptionsListesEditables) == kResultatOk;
}

// ---- TContenuSelecResultat

TGraphic* TContenuSelecResultat::GetImage(TListeSelec*, int32_t colonne, int32_t ligne,
                                          TypeOptionsAffichageImageCellule& options) {
  const QString image = FModele.Image(colonne, ligne);
  if (image.isEmpty()) return nullptr;
  options.HAlign = kAlignementGauche;
  return ImageDuCache(image);
}

// True tells Editer to stop. With Shift and Ctrl held, that is the answer even when there are no
// traces or the writing fails: the user gets neither a viewer nor an edit.
bool TContenuSelecResultat::DetournerEdition(int32_t ligne) {
  if (!MajEtCtrlSeulesEnfoncees()) return false;
  TypeResultatTestConfigClientsHttp r;
  if (!ResultatDeLigne(ligne, r) || r.TracesAutoProxy.isEmpty()) return true;
  // In the user's private runtime folder: the traces name the hosts the user reached.
  const QString sousDossier = u"Traces"_qs;
  // Must come before the path is used, and with the same subfolder name, as the file is created in
  // the folder prepared here.
  if (!plateforme::PreparerDossierExecutionPrive(sousDossier)) return true;
  const QString chemin = plateforme::DossierExecutionUtilisateur() + u'/' +
                         QString::fromUtf16(plateforme::kDossierFabricant) + u'/' + sousDossier + u'/' +
                         SFichierTracesAutoProxy.Charger();
  // QSaveFile writes to a temporary file and replaces the target at commit, so earlier traces stay
  // whole if the writing fails.
  QSaveFile fichier(chemin);
  if (!fichier.open(QIODevice::WriteOnly)) return true;
  fichier.write(r.TracesAutoProxy.toUtf8());
  // The result of write is not tested above because commit also fails after a write error. The
  // viewer starts only once the file is in place.
  if (!fichier.commit()) return true;
  LancerProcessus(chemin, {}, QString(), u"open"_qs, false, kAffichageMontrer, true);
  return true;
}

bool TContenuSelecResultat::AfficherResultats(IConfigClientsHttp* config, const QString& titre,
                                              const TypeTabResultatsTestsConfigClientsHttp& resultats,
                                              uint32_t options) {
  const IPtr<TContenuSelecResultat> contenu(orvane::Creer<TContenuSelecResultat>(config, resultats));
  TOvSelecAvecMeilleureConfiguration selec(titre);
  std::vector<int32_t> largeurs{-300, -70, -130};
  // The options are bits: 3 asks for both the proxy column and the search button. The width must
  // be added before PreparerForme, which derives the columns from the number of widths.
  if (options & kAvecColonneProxy) largeurs.push_back(-200);
  PreparerForme(selec, largeurs);
  selec.Liste()->DefinirLignesTitre({1.0});
  selec.Liste()->SetLibelleCreationCourt(SAjouterAdresseTest.Charger());
  selec.Liste()->SetLibelleCreationLong(SAjouterAdresseTest.Charger());
  selec.Liste()->SetAvecBoutonExportCSV(true);
  if (options & kAvecRecherche) selec.AjouterBoutonRecherche();
  const TypeOptionsListeSelec optionsListe = kOptionsListesEditables | OptionSelec(cSelecEditionPure);
  // The modal result is not used: the search button closes the form with kResultatOk, so only the
  // flag tells that a search was asked for.
  selec.Executer(contenu.get(), kOptionsFormes, optionsListe);
  return selec.MeilleureConfigurationDemandee();
}

// ---- TContenuSelecProposition

TContenuSelecProposition::TContenuSelecProposition(IConfigClientsHttp* config,
                                                   const TypeTabPropositionsModifConfigClientsHttp& propositions)
    : FConfig(config) {
  // Both lists are filled in the same pass, so an index means the same proposal in FTextes and
  // FPropositions. Valider relies on it.
  for (const TypePropositionModifConfigClientsHttp& p : propositions) {
    FPropositions << p.Dupliquer();
    FTextes << TexteProposition(p);
  }
}

bool TContenuSelecProposition::Remplir(TListeSelec*, std::vector<int32_t>& lignesCochees,
                                       std::vector<int32_t>& lignesDecochees, int32_t& nbLignes,
                                       bool conserverSelection) {
  nbLignes = static_cast<int32_t>(FPropositions.size());
  lignesDecochees.clear();
  // The first proposal is preselected, so validating at once applies proposal 0. With no proposals
  // the selection is empty.
  if (!conserverSelection || lignesCochees.empty())
    lignesCochees = nbLignes > 0 ? std::vector<int32_t>{0} : std::vector<int32_t>{};
  return false;
}

QString TContenuSelecProposition::GetTexte(TListeSelec*, int32_t colonne, int32_t ligne) {
  return colonne == 0 ? FTextes.value(ligne) : QString();
}

bool TContenuSelecProposition::GetOptionsAffichageCellule(TListeSelec*, int32_t, int32_t,
                                                          TypeOptionsAffichageCellule& options) {
  options.AfficherHtml(false);
  return true;
}

int32_t TContenuSelecProposition::GetHauteurLigne(TListeSelec* liste, int32_t ligne) {
  // A base height of 20 gives lines of 80.
  return 4 * TContenuSelec::GetHauteurLigne(liste, ligne);
}

bool TContenuSelecProposition::Valider(TListeSelec* liste, const std::vector<int32_t>&, const std::vector<int32_t>&) {
  const std::vector<int32_t> lignes = LignesChoisies(liste);
  // Only the first chosen line is applied. With no valid line the form still validates, and the
  // configuration is left unchanged.
  if (!lignes.empty() && lignes.front() >= 0 && lignes.front() < FPropositions.size())
    FConfig->AppliquerPropositionModifConfig(FPropositions[lignes.front()]);
  return true;
}

void TContenuSelecProposition::AfficherPropositions(IConfigClientsHttp* config,
                                                    const TypeTabPropositionsModifConfigClientsHttp& propositions) {
  const IPtr<TContenuSelecProposition> contenu(orvane::Creer<TContenuSelecProposition>(config, propositions));
  TOvSelec selec(STitreModificationsSuggerees.Charger());
  selec.Liste()->DefinirColonnes({0}, {-400});
  selec.Executer(contenu.get(), kOptionsFormes,
                 OptionSelec(cSelecSansBoutonRecherche) | OptionSelec(cSelecAdapterHauteurLignes));
}

// ---- Testers

void TTesteurSelec::Tester() {
  const std::vector<int32_t> lignes = LignesChoisies(FSelec->Liste());
  if (lignes.size() != 1) return;
  // A copy of the text, used after the wait for the title as well; an index beyond the lines gives
  // an empty text.
  const QString texte = FContenuSelec->Lignes().value(lignes.front());
  // Lives to the end of the method, so the button stays disabled while the results are shown, not
  // just during the test.
  const TBoutonPendantAttente garde(FSelec->BoutonCustom());
  TypeTabResultatsTestsConfigClientsHttp resultats;
  {
    // The inner block hides the progress before the results form opens.
    const TProgressionAffichee progression;
    resultats = TesterLigne(texte);
  }
  TContenuSelecResultat::AfficherResultats(FConfigHttp.get(), FContenuSelec->Modele().TitreTest(texte), resultats,
                                           OptionsResultats());
}

// ---- TOvSelecAvecMeilleureConfiguration

void TOvSelecAvecMeilleureConfiguration::AjouterBoutonRecherche() {
  // The callback returns the same neutral action as the "Tester" buttons; it is the modal result
  // that closes the form. The flag is read by AfficherResultats after Executer.
  DefinirBoutonCustom(SChercherMeilleureConfiguration.Charger(), [this](const QRect&) {
    FMeilleureConfigurationDemandee = true;
    SetModalResult(kResultatOk);
    return cActionNeutre;
  });
}

// ---- TInfoColProxyAvecAuth

QString TInfoColProxyAvecAuth::GetProxyALaLigne(int32_t row) const {
  // With one fixed row, grid row 1 gives index 0. The title row gives -1, for which value returns
  // an empty text.
  return FTabProxiesAvecInfoAuth.value(row - TVueGrille(*Liste()).FixedRows());
}

QStringList TInfoColProxyAvecAuth::GetProxiesSelectionnes() const {
  QStringList proxies;
  const TVueGrille grille(*Liste());
  // Selected rows are numbered from 1, and the title row shifts the proxies by one: grid row 3 is
  // index 2. Rows that match no proxy are skipped.
  for (int32_t n = 1; n <= grille.NombreLignesSelectionnees(); ++n) {
    const int32_t ligne = grille.GetLigneSelectionnee(n) - 1;
    if (ligne >= 0 && ligne < FTabProxiesAvecInfoAuth.size()) proxies << FTabProxiesAvecInfoAuth[ligne];
  }
  return proxies;
}

TypeCelluleLigne TInfoColProxyAvecAuth::CelluleLigne(int32_t ligne) {
  return {TypeInfosCell::CreateStd(FTabProxiesAvecInfoAuth.value(ligne), kAlignementGauche, QString()), false};
}

}  // namespace orvane
