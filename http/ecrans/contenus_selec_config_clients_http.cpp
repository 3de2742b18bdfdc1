#include "http/ecrans/contenus_selec_config_clients_http.h"

#include "application/boucle/modificateurs_clavier.h"
#include "application/messages/message_simple.h"
#include "application/skin/gestion_cache_images.h"
#include "foundation/base/format.h"
#include "foundation/network/url_decomposee.h"
#include "foundation/systeme/processus.h"
#include "foundation/text/chaines.h"
#include "platform/dossiers/dossiers_xdg.h"
#include "ui/controls/saisie_en_place.h"
#include "ui/forms/attentes/fabrique_mere_patience.h"
#include "ui/lists/grille/orvane_liste.h"
#include "ui/selection/liste_selec.h"

#include <QSaveFile>

#include <algorithm>
#include <array>

namespace orvane {

namespace {

inline constexpr int32_t kLongueurSaisieMax = 200;

int32_t IndexSansCasse(const QStringList& lignes, const QString& texte) {
  for (int32_t i = 0; i < lignes.size(); ++i)
    if (lignes[i].compare(texte, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

bool EstBlancOuControle(QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; }

// The lines chosen in the form.
std::vector<int32_t> LignesChoisies(TListeSelec* liste) {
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
  std::vector<int32_t> colonnes(largeurs.size());
  for (size_t i = 0; i < colonnes.size(); ++i) colonnes[i] = static_cast<int32_t>(i);
  selec.Liste()->DefinirColonnes(colonnes, largeurs);
  selec.Liste()->DefinirColonnesEditables({0}, {0});
}

}  // namespace

TProgressionAffichee::TProgressionAffichee(const QString& titre)
    : FProgression(NouvelleProgression(OvPOInfinie, titre)) {
  if (FProgression) FProgression->Afficher();
}

TProgressionAffichee::~TProgressionAffichee() {
  if (FProgression) FProgression->Masquer();
}

TBoutonPendantAttente::TBoutonPendantAttente(QWidget* bouton) : FBouton(bouton) {
  if (FBouton) FBouton->setEnabled(false);
}

TBoutonPendantAttente::~TBoutonPendantAttente() {
  if (FBouton) FBouton->setEnabled(true);
}

bool MajEtCtrlSeulesEnfoncees() { return ModificateursClavier() == (kModificateurMaj | kModificateurCtrl); }

QString NettoyerSaisie(const QString& texte) {
  qsizetype debut = 0;
  qsizetype fin = texte.size();
  while (debut < fin && EstBlancOuControle(texte[debut])) ++debut;
  while (fin > debut && EstBlancOuControle(texte[fin - 1])) --fin;
  return texte.mid(debut, fin - debut);
}

// ---- TContenuSelecConfigHttp

bool TContenuSelecConfigHttp::Remplir(TListeSelec*, std::vector<int32_t>& lignesCochees,
                                      std::vector<int32_t>& lignesDecochees, int32_t& nbLignes,
                                      bool conserverSelection) {
  FLignes = LireLignes();
  nbLignes = static_cast<int32_t>(FLignes.size());
  const auto horsListe = [nbLignes](int32_t l) { return l < 0 || l >= nbLignes; };
  std::erase_if(lignesCochees, horsListe);
  std::erase_if(lignesDecochees, horsListe);
  const int32_t courante = LigneCourante();
  if (courante >= 0 && (!conserverSelection || lignesCochees.empty())) lignesCochees = {courante};
  return false;
}

QString TContenuSelecConfigHttp::GetTexte(TListeSelec*, int32_t colonne, int32_t ligne) {
  return colonne == 0 ? FLignes.value(ligne) : QString();
}

bool TContenuSelecConfigHttp::EstLectureSeule(TListeSelec*, int32_t, int32_t ligne) {
  return ligne >= 0 && ligne < FLignes.size() && !Modifiable(ligne);
}

QStringList TContenuSelecConfigHttp::TextesDe(const std::vector<int32_t>& lignes) const {
  QStringList textes;
  for (const int32_t l : lignes)
    if (l >= 0 && l < FLignes.size()) textes << FLignes[l];
  return textes;
}

bool TContenuSelecConfigHttp::Editer(TListeSelec* liste, TypeModeEditionSelec mode, int32_t colonne, int32_t& ligne) {
  const bool nouveau = mode == cEditSelecNouveau || ligne < 0 || ligne >= FLignes.size();
  if (!nouveau) {
    if (DetournerEdition(ligne)) return false;
    if (!Modifiable(ligne)) return false;
  }
  const QString avant = nouveau ? QString() : FLignes[ligne];
  QString texte = avant;
  TypeToucheDeValidation touche{};
  if (!SaisirTexteDansListe(liste->ZoneSaisie(), liste->ColonneSaisie(colonne), liste->RowSaisie(nouveau ? -1 : ligne),
                            kLongueurSaisieMax, true, false, nullptr, touche, texte))
    return false;
  texte = NettoyerSaisie(texte);
  if (texte.isEmpty() || !Accepter(texte)) return false;
  if (nouveau)
    Ajouter(texte);
  else
    Renommer(avant, texte);
  ApresSaisie(texte);
  return true;
}

bool TContenuSelecConfigHttp::PeutSupprimer(TListeSelec*, const std::vector<int32_t>& lignes, QString& message) {
  if (lignes.size() != 1 || lignes.front() < 0 || lignes.front() >= FLignes.size() || !Modifiable(lignes.front()))
    return false;
  message = FLignes[lignes.front()];
  return true;
}

bool TContenuSelecConfigHttp::Supprimer(TListeSelec*, const std::vector<int32_t>& lignes) {
  const QStringList textes = TextesDe(lignes);
  if (textes.isEmpty()) return false;
  Retirer(textes);
  return true;
}

// ---- TContenuSelecProxy

TContenuSelecProxy::TContenuSelecProxy(IConfigClientsHttp* config, IAttente* attente, bool https)
    : TContenuSelecConfigHttp(config),
      FAttente(attente),
      FHttps(https),
      FPlaceholder(SPasDeServeurProxy.Charger()),
      FProxyCourant(https ? config->GetProxyHttpsOrvane() : config->GetProxyHttpOrvane()) {}

QStringList TContenuSelecProxy::LireLignes() {
  QStringList lignes{QString()};
  lignes << FConfig->GetTabProxiesConnus();
  return lignes;
}

int32_t TContenuSelecProxy::LigneCourante() { return std::max(0, IndexSansCasse(FLignes, FProxyCourant)); }

bool TContenuSelecProxy::Modifiable(int32_t ligne) {
  return ligne > 0 && ligne < FLignes.size() && FConfig->ProxyConnuModifiable(FLignes[ligne]);
}

QString TContenuSelecProxy::GetTexte(TListeSelec* liste, int32_t colonne, int32_t ligne) {
  return colonne == 0 && ligne == 0 ? FPlaceholder : TContenuSelecConfigHttp::GetTexte(liste, colonne, ligne);
}

QString TContenuSelecProxy::GetTitre(TListeSelec*, int32_t, TypeLigneTitre) { return STitreServeursProxy.Charger(); }

bool TContenuSelecProxy::Valider(TListeSelec* liste, const std::vector<int32_t>&, const std::vector<int32_t>&) {
  const std::vector<int32_t> lignes = LignesChoisies(liste);
  if (lignes.empty() || lignes.front() >= FLignes.size()) return true;
  const QString proxy = FLignes[lignes.front()];
  if (FHttps)
    FConfig->SetProxyHttpsOrvane(proxy);
  else
    FConfig->SetProxyHttpOrvane(proxy);
  return true;
}

bool TContenuSelecProxy::Choisir(IConfigClientsHttp* config, IAttente* attente, bool https) {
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

TContenuSelecException::TContenuSelecException(IConfigClientsHttp* config)
    : TContenuSelecConfigHttp(config), FExceptionsCourantes(config->GetTabExceptionsProxiesOrvane()) {}

bool TContenuSelecException::Modifiable(int32_t ligne) {
  return ligne >= 0 && ligne < FLignes.size() && FConfig->ExceptionProxiesConnueModifiable(FLignes[ligne]);
}

TypeEtatCoche TContenuSelecException::GetEtatCocheInitial(TListeSelec*, int32_t ligne) {
  return ligne >= 0 && ligne < FLignes.size() && IndexSansCasse(FExceptionsCourantes, FLignes[ligne]) >= 0
             ? cEtatCoche
             : cEtatDecoche;
}

QString TContenuSelecException::GetTitre(TListeSelec*, int32_t, TypeLigneTitre) {
  return STitreServeursAccesDirect.Charger();
}

bool TContenuSelecException::Valider(TListeSelec* liste, const std::vector<int32_t>&, const std::vector<int32_t>&) {
  FConfig->SetTabExceptionsProxiesOrvane(TextesDe(LignesChoisies(liste)));
  return true;
}

bool TContenuSelecException::Choisir(IConfigClientsHttp* config) {
  const IPtr<TContenuSelecException> contenu(orvane::Creer<TContenuSelecException>(config));
  TOvSelec selec(STitreServeursAccesDirect.Charger());
  PreparerForme(selec, {1});
  const TypeOptionsListeSelec options = OptionSelec(cSelecAvecCheck) | OptionSelec(cSelecAvecLigneNouveau) |
                                        OptionSelec(cSelecEditableDoubleClic) | OptionSelec(cSelecSupprPoubelle) |
                                        OptionSelec(cSelecToujoursValidable) | OptionSelec(cSelecSansBoutonRecherche);
  return selec.Executer(contenu.get(), kOptionsFormes, options) == kResultatOk;
}

// ---- TContenuSelecUrlConfig

TContenuSelecUrlConfig::TContenuSelecUrlConfig(IConfigClientsHttp* config, IAttente* attente)
    : TContenuSelecConfigHttp(config), FAttente(attente), FUrlCourante(config->GetUrlConfigProxies()) {}

int32_t TContenuSelecUrlConfig::LigneCourante() { return IndexSansCasse(FLignes, FUrlCourante); }

bool TContenuSelecUrlConfig::Accepter(const QString& texte) {
  TypeUrlDecomposee url;
  if (url.TrySetUrlComplete(texte)) return true;
  AfficherMessage(Format(SAdresseMalFormee.Charger(), {texte}));
  return false;
}

QString TContenuSelecUrlConfig::GetTitre(TListeSelec*, int32_t, TypeLigneTitre) {
  return STitreAdressesConfigAuto.Charger();
}

bool TContenuSelecUrlConfig::Valider(TListeSelec* liste, const std::vector<int32_t>&, const std::vector<int32_t>&) {
  const QStringList choisies = TextesDe(LignesChoisies(liste));
  if (!choisies.isEmpty()) FConfig->SetUrlConfigProxies(choisies.front());
  return true;
}

bool TContenuSelecUrlConfig::Choisir(IConfigClientsHttp* config, IAttente* attente) {
  const IPtr<TContenuSelecUrlConfig> contenu(orvane::Creer<TContenuSelecUrlConfig>(config, attente));
  TOvSelec selec(STitreAdressesConfigAuto.Charger());
  PreparerForme(selec, {-300});
  TTesteurUrlConfig testeur(config, attente, &selec, contenu.get());
  selec.DefinirBoutonCustom(SBoutonTester.Charger(), [&testeur](const QRect&) {
    testeur.Tester();
    return cActionNeutre;
  });
  return selec.Executer(contenu.get(), kOptionsFormes, kOptionsListesEditables) == kResultatOk;
}

// ---- TContenuSelecResultat

TContenuSelecResultat::TContenuSelecResultat(IConfigClientsHttp* config,
                                             const TypeTabResultatsTestsConfigClientsHttp& resultats)
    : TContenuSelecConfigHttp(config),
      FResultats(DupliquerTabResultats(resultats)),
      FTextesEtats(GetTabStrEtatsTestsConfigClientsHttp()) {}

bool TContenuSelecResultat::ResultatDeLigne(int32_t ligne, TypeResultatTestConfigClientsHttp& resultat) const {
  return ligne >= 0 && ligne < FLignes.size() && TryGetResultatDeUrl(FResultats, FLignes[ligne], resultat);
}

QString TContenuSelecResultat::GetTexte(TListeSelec* liste, int32_t colonne, int32_t ligne) {
  if (colonne == 0) return TContenuSelecConfigHttp::GetTexte(liste, colonne, ligne);
  TypeResultatTestConfigClientsHttp r;
  if (!ResultatDeLigne(ligne, r)) return {};
  switch (colonne) {
    case 1: return FTextesEtats[r.Etat];
    case 2: return r.InfoCompl;
    case 3: return r.Proxy;
    default: return {};
  }
}

QString TContenuSelecResultat::GetTitre(TListeSelec*, int32_t colonne, TypeLigneTitre) {
  switch (colonne) {
    case 0: return SColonneAdresseTest.Charger();
    case 1: return SColonneResultat.Charger();
    case 2: return SColonneDetail.Charger();
    case 3: return SColonneServeurProxyUtilise.Charger();
    default: return {};
  }
}

TGraphic* TContenuSelecResultat::GetImage(TListeSelec*, int32_t colonne, int32_t ligne,
                                          TypeOptionsAffichageImageCellule& options) {
  static constexpr std::array<const char16_t*, kNombreEtatsTestConfigClientsHttp> kImages = {
      u"CocheCroixRouge", u"VerrouJaune", u"CocheGrise", u"CocheVerte"};
  TypeResultatTestConfigClientsHttp r;
  if (colonne != 1 || !ResultatDeLigne(ligne, r)) return nullptr;
  options.HAlign = kAlignementGauche;
  return ImageDuCache(QString::fromUtf16(kImages[r.Etat]));
}

bool TContenuSelecResultat::Modifiable(int32_t ligne) {
  if (MajEtCtrlSeulesEnfoncees()) return true;
  return ligne >= 0 && ligne < FLignes.size() && FConfig->UrlTestModifiable(FLignes[ligne]);
}

bool TContenuSelecResultat::Accepter(const QString& texte) {
  TypeUrlDecomposee url;
  if (url.TrySetUrlComplete(texte)) return true;
  AfficherMessage(Format(SAdresseMalFormee.Charger(), {texte}));
  return false;
}

bool TContenuSelecResultat::DetournerEdition(int32_t ligne) {
  if (!MajEtCtrlSeulesEnfoncees()) return false;
  TypeResultatTestConfigClientsHttp r;
  if (!ResultatDeLigne(ligne, r) || r.TracesAutoProxy.isEmpty()) return true;
  // In the user's private runtime folder: the traces name the hosts the user reached.
  const QString sousDossier = u"Traces"_qs;
  if (!plateforme::PreparerDossierExecutionPrive(sousDossier)) return true;
  const QString chemin = plateforme::DossierExecutionUtilisateur() + u'/' +
                         QString::fromUtf16(plateforme::kDossierFabricant) + u'/' + sousDossier + u'/' +
                         SFichierTracesAutoProxy.Charger();
  QSaveFile fichier(chemin);
  if (!fichier.open(QIODevice::WriteOnly)) return true;
  fichier.write(r.TracesAutoProxy.toUtf8());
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
  if (options & kAvecColonneProxy) largeurs.push_back(-200);
  PreparerForme(selec, largeurs);
  selec.Liste()->DefinirLignesTitre({1.0});
  selec.Liste()->SetLibelleCreationCourt(SAjouterAdresseTest.Charger());
  selec.Liste()->SetLibelleCreationLong(SAjouterAdresseTest.Charger());
  selec.Liste()->SetAvecBoutonExportCSV(true);
  if (options & kAvecRecherche) selec.AjouterBoutonRecherche();
  const TypeOptionsListeSelec optionsListe = kOptionsListesEditables | OptionSelec(cSelecEditionPure);
  selec.Executer(contenu.get(), kOptionsFormes, optionsListe);
  return selec.MeilleureConfigurationDemandee();
}

// ---- TContenuSelecProposition

TContenuSelecProposition::TContenuSelecProposition(IConfigClientsHttp* config,
                                                   const TypeTabPropositionsModifConfigClientsHttp& propositions)
    : FConfig(config) {
  for (const TypePropositionModifConfigClientsHttp& p : propositions) {
    FPropositions << p.Dupliquer();
    FTextes << TexteProposition(p);
  }
}

QString TContenuSelecProposition::TexteProposition(const TypePropositionModifConfigClientsHttp& p) {
  const auto gras = [](const QString& t) { return u"<b>"_qs + t + u"</b>"_qs; };
  switch (p.GenreConfigProxy) {
    case gcpConfigSysteme: return gras(SConfigSysteme.Charger());
    case gcpConfigOrvane: {
      const auto proxy = [](const QString& t) {
        return t.isEmpty() ? SPasDeServeurProxy.Charger() : t.toHtmlEscaped();
      };
      const QString exceptions = p.TabExceptionsProxiesOrvane.isEmpty()
                                     ? SAucunServeur.Charger()
                                     : p.TabExceptionsProxiesOrvane.join(u", "_qs).toHtmlEscaped();
      return gras(SConfigOrvane.Charger()) + u"<br/><table><tr><td>"_qs + SPourConnexionsHttp.Charger() +
             u"</td><td>"_qs + proxy(p.ProxyHttpOrvane) + u"</td></tr><tr><td>"_qs + SPourConnexionsHttps.Charger() +
             u"</td><td>"_qs + proxy(p.ProxyHttpsOrvane) + u"</td></tr><tr><td>"_qs +
             AjouterDeuxPoints(STitreServeursAccesDirect.Charger()) + u"</td><td>"_qs + exceptions +
             u"</td></tr></table>"_qs;
    }
    case gcpUrlConfig: return gras(SConfigUrl.Charger()) + u"<br/>"_qs + p.UrlConfigProxies.toHtmlEscaped();
    case gcpWpad: return gras(SConfigWpad.Charger());
  }
  return {};
}

bool TContenuSelecProposition::Remplir(TListeSelec*, std::vector<int32_t>& lignesCochees,
                                       std::vector<int32_t>& lignesDecochees, int32_t& nbLignes,
                                       bool conserverSelection) {
  nbLignes = static_cast<int32_t>(FPropositions.size());
  lignesDecochees.clear();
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
  return 4 * TContenuSelec::GetHauteurLigne(liste, ligne);
}

bool TContenuSelecProposition::Valider(TListeSelec* liste, const std::vector<int32_t>&, const std::vector<int32_t>&) {
  const std::vector<int32_t> lignes = LignesChoisies(liste);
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
  const QString texte = FContenuSelec->Lignes().value(lignes.front());
  const TBoutonPendantAttente garde(FSelec->BoutonCustom());
  TypeTabResultatsTestsConfigClientsHttp resultats;
  {
    const TProgressionAffichee progression;
    resultats = TesterLigne(texte);
  }
  TContenuSelecResultat::AfficherResultats(FConfigHttp.get(), TitreResultats(texte), resultats, OptionsResultats());
}

QString TTesteurProxy::TitreResultats(const QString& texte) {
  return texte.isEmpty() ? STestSansServeurProxy.Charger() : Format(STestServeurProxy.Charger(), {texte});
}

QString TTesteurUrlConfig::TitreResultats(const QString& texte) {
  return Format(STestAdresseConfigAuto.Charger(), {texte});
}

// ---- TOvSelecAvecMeilleureConfiguration

void TOvSelecAvecMeilleureConfiguration::AjouterBoutonRecherche() {
  DefinirBoutonCustom(SChercherMeilleureConfiguration.Charger(), [this](const QRect&) {
    FMeilleureConfigurationDemandee = true;
    SetModalResult(kResultatOk);
    return cActionNeutre;
  });
}

// ---- TInfoColProxyAvecAuth

QString TInfoColProxyAvecAuth::GetProxyALaLigne(int32_t row) const {
  return FTabProxiesAvecInfoAuth.value(row - Liste()->FixedRows());
}

QStringList TInfoColProxyAvecAuth::GetProxiesSelectionnes() const {
  QStringList proxies;
  TOrvaneListe* grille = Liste();
  for (int32_t n = 1; n <= grille->NombreLignesSelectionnees(); ++n) {
    const int32_t ligne = grille->GetLigneSelectionnee(n) - 1;
    if (ligne >= 0 && ligne < FTabProxiesAvecInfoAuth.size()) proxies << FTabProxiesAvecInfoAuth[ligne];
  }
  return proxies;
}

TypeCelluleLigne TInfoColProxyAvecAuth::CelluleLigne(int32_t ligne) {
  return {TypeInfosCell::CreateStd(FTabProxiesAvecInfoAuth.value(ligne), kAlignementGauche, QString()), false};
}

}  // namespace orvane
