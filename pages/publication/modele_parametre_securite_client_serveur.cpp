/*
 * Holds the editable copy of the server's security settings: the level, the options, the
 * application boxes and the sorted table of address entries. ChargerParametres fills it from the
 * service, the setters and the cell edits change it and report through Modifier, and
 * SurModificationDonnees sends the whole of it back. A cell edit works on FEntreeTravail, which
 * reaches the table in Stocker once the end address is accepted. FNumeroEdite names the entry
 * being edited and is 0 both at rest and while a new one is typed.
 */
#include "pages/publication/modele_parametre_securite_client_serveur.h"

#include "application/messages/message_simple.h"
#include "console/journal_evenements/source_journal_service_serveur.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "pages/publication/gestion_cache_parametres_securite.h"
#include "pages/publication/interdiction_application.h"

#include <QLoggingCategory>

#include <algorithm>
#include <utility>

namespace orvane {

namespace {

Q_LOGGING_CATEGORY(lcParametresSecurite, "orvane.pages.securite")

int32_t ComparerAdresses(const TypeAdresseIP& a, const TypeAdresseIP& b) {
  int resultat = 0;
  TypeAdresseIP::ComparaisonAdresseIP(a, b, resultat);
  return resultat;
}

// The address part of an address's text, without its prefix.
QString TexteAdresse(const TypeAdresseIP& adresse) {
  QString texte;
  QString prefixe;
  adresse.GetAdressePrefixe(texte, prefixe);
  return texte;
}

// The last address of a range: IPFin, or the last one of the IPDebut block.
TypeAdresseIP Fin(const TypeIPBlackListage& entree) {
  return entree.IPFin.EstVide() ? entree.IPDebut.Dernier(-1) : entree.IPFin;
}

// A search key with the genre alone filled in. It suits searches at level 1, where Comparer stops
// after the genre; at a deeper level its empty addresses would be compared too.
TypeIPBlackListage CleGenre(TypeParametreSecuriteClientServeur genre) {
  TypeIPBlackListage cle;
  cle.Genre = genre;
  return cle;
}

// Blue sits in the high byte and red in the low one, the reverse of the usual RRGGBB.
constexpr uint32_t kBleu = 0xFF0000;
constexpr uint32_t kVert = 0x008000;
constexpr uint32_t kRouge = 0x0000FF;

// The application whose presence shows an application list.
constexpr TypeGenreApplicationOrvane kApplicationsListes[] = {GAI_ServeurDonnees, GAI_ServeurHttp, GAI_Relais,
                                                              GAI_ServiceWeb, GAI_ClientEchangeData};
// Runs parallel to kApplicationsListes: both are indexed by the list minus
// kPremiereListeApplication, so an entry added or moved in one must be added or moved in the
// other.
constexpr TypeParametreSecuriteClientServeur kGenresListesApplications[] = {
    ParametreSecurite_AdresseServeur, ParametreSecurite_AdresseServeurHttp, ParametreSecurite_AdresseRelais,
    ParametreSecurite_AdresseServiceWeb, ParametreSecurite_AdresseClientEchangeData};

}  // namespace

// ---- TXiAffichageParametreSecurite ----

TXiAffichageParametreSecurite::TXiAffichageParametreSecurite() { FIndex = CreerOrdre(true, &Comparer); }

// Level 1 compares the genre, level 2 adds the start address, and another level such as 0 compares
// the end as well. With the genre first, the entries of a genre sit side by side in the index,
// which the row arithmetic of NumeroALaLigne relies on.
int32_t TXiAffichageParametreSecurite::Comparer(const TypeIPBlackListage& a, const TypeIPBlackListage& b,
                                                int32_t niveau) {
  if (a.Genre != b.Genre) return a.Genre < b.Genre ? -1 : 1;
  if (niveau == 1) return 0;
  if (const int32_t c = ComparerAdresses(a.IPDebut, b.IPDebut); c != 0 || niveau == 2) return c;
  return ComparerAdresses(a.IPFin, b.IPFin);
}

int32_t TXiAffichageParametreSecurite::NombreDuGenre(TypeParametreSecuriteClientServeur genre) const {
  return FIndex->NombreCorrespondances(CleGenre(genre), 1);
}

int32_t TXiAffichageParametreSecurite::PremierePositionDuGenre(TypeParametreSecuriteClientServeur genre) const {
  const Cardinal premier = FIndex->PremierNumero(CleGenre(genre), 1);
  // Index positions start at 1, so 0 is free to mean that the genre has no entry.
  return premier == 0 ? 0 : FIndex->PositionDe(premier);
}

// Rows 0 and 1 hold no entry. For a genre of three entries whose first position is 4, rows 2, 3
// and 4 give positions 4, 5 and 6, and row 5 gives 0.
Cardinal TXiAffichageParametreSecurite::NumeroALaLigne(TypeParametreSecuriteClientServeur genre, int32_t ligne) const {
  if (ligne < 2 || ligne - 2 >= NombreDuGenre(genre)) return 0;
  return FIndex->NumeroALaPosition(PremierePositionDuGenre(genre) + ligne - 2);
}

// The entries come out in index order, by genre and then by address, not in the order they were
// added.
TypeTableauIPBlackListage TXiAffichageParametreSecurite::Entrees() const {
  TypeTableauIPBlackListage entrees;
  entrees.reserve(static_cast<size_t>(NombreArticles()));
  for (auto c = FIndex->Curseur(); c.MoveNext();) entrees.push_back(c.Contenu());
  return entrees;
}

// ---- The boxes, the lists and the levels ----

const std::array<TypeCaseInterdiction, kNombreCasesInterdiction>& CasesInterdiction() {
  // The position of a row is the number of its box: FCases, ChargerParametres and Interdiction all
  // use it, so a reordering moves the meaning of each box. A row reads as the application refused,
  // then the list of addresses it is refused on.
  static const std::array<TypeCaseInterdiction, kNombreCasesInterdiction> cases = {{
      {&SInterdireClientSorvik, ParametreSecurite_AdresseClient, ParametreSecurite_AdresseServeur},
      {&SInterdireSorvikNet, ParametreSecurite_AdresseServeurHttp, ParametreSecurite_AdresseServeur},
      {&SInterdireServiceWeb, ParametreSecurite_AdresseServiceWeb, ParametreSecurite_AdresseServeur},
      {&SInterdireSorvikData, ParametreSecurite_AdresseClientEchangeData, ParametreSecurite_AdresseServeur},
      {&SInterdirePourClient, ParametreSecurite_AdresseClient, ParametreSecurite_AdresseServeurHttp},
      {&SInterdirePourClient, ParametreSecurite_AdresseClient, ParametreSecurite_AdresseRelais},
      {&SInterdirePourClient, ParametreSecurite_AdresseClient, ParametreSecurite_AdresseServiceWeb},
      {&SInterdirePourClient, ParametreSecurite_AdresseClient, ParametreSecurite_AdresseClientEchangeData},
  }};
  return cases;
}

TypeDescriptionNiveauSecurite DescriptionNiveauSecurite(int32_t niveau) {
  const auto compose = [](const TexteRessource& premier, const QString& second) {
    return premier.Charger() + u' ' + second;
  };
  const auto tiret = [](const QString& texte) { return u"- "_qs + texte; };
  TypeDescriptionNiveauSecurite d;
  switch (niveau) {
    case 1:
      d.Titre = SNiveauDesactive.Charger();
      d.Descriptions = {SAucuneProtectionIdentifiants.Charger(), SAucuneJournalisation.Charger(),
                        SAucuneProtectionUDP.Charger()};
      break;
    case 2:
      d.Titre = STitreNiveauFaible.Charger();
      d.Descriptions = {compose(SProtectionIdentifiants, SBlocage1Minute5Essais.Charger()),
                        SJournalisation30Minutes.Charger(), SLimitationTentativesUDP.Charger() + u" (200)"_qs};
      // The figure added to the text falls as the level rises: 200, 100, then 50.
      break;
    case 3:
      d.Titre = STitreNiveauMoyen.Charger();
      d.Descriptions = {compose(SProtectionIdentifiants, SBlocage1Minute3Essais.Charger()),
                        SJournalisation30Minutes.Charger(), SLimitationTentativesUDP.Charger() + u" (100)"_qs};
      break;
    case 4:
      d.Titre = STitreNiveauEleve.Charger();
      d.Descriptions = {compose(SProtectionIdentifiants, SBlocage5Minutes3Essais.Charger()),
                        SJournalisation10Minutes.Charger(), SLimitationTentativesUDP.Charger() + u" (50)"_qs};
      break;
    // Leaves before the dashes are added, so an unknown level gives empty descriptions and not
    // lone "- " marks.
    default: return d;
  }
  for (QString& description : d.Descriptions) description = tiret(description);
  return d;
}

// ---- TModeleParametreSecuriteClientServeur ----

TModeleParametreSecuriteClientServeur::TModeleParametreSecuriteClientServeur(
    TGestionCacheParametresSecurite* cache, uint32_t ensembleApplications,
    IInformationApplication* informationApplication)
    : TObjetInterfacable(false),
      FCache(cache),
      FEnsembleApplications(ensembleApplications),
      FInformationApplication(informationApplication),
      FEntrees(Creer<TXiAffichageParametreSecurite>()) {
  // The proxies are looked up when the source runs this function, not at construction. It captures
  // this, so it must not run once the model is gone; without a cache or an interlocutor it answers
  // nullptr.
  FSourceJournal = Creer<TSourceJournalServiceServeur>([this]() -> TListeProxiesServicesInvocables* {
    IPtr<IInterlocuteur> interlocuteur;
    if (!FCache || !FCache->GetInterlocuteur(interlocuteur) || !interlocuteur) return nullptr;
    return interlocuteur->GetListeProxies();
  });
}

TModeleParametreSecuriteClientServeur::~TModeleParametreSecuriteClientServeur() { FEntrees->Free(); }

bool TModeleParametreSecuriteClientServeur::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<ISourceJournalEvenements, IActualisable>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

void TModeleParametreSecuriteClientServeur::Actualiser() {
  // A reload ends the edit in progress and empties the table, so during input it is skipped
  // altogether and the user's typing survives.
  if (FEstEnSaisie && FEstEnSaisie()) return;
  ChargerParametres();
  if (FSurMode) FSurMode();
}

TDocumentDom TModeleParametreSecuriteClientServeur::JournalEvenements(const QStringList& categories,
                                                                      int32_t indiceJournal) {
  return FSourceJournal->JournalEvenements(categories, indiceJournal);
}

TDocumentDom TModeleParametreSecuriteClientServeur::ExtractionJournal(const TypeTableauChampsDescripteur& descripteur) {
  return FSourceJournal->ExtractionJournal(descripteur);
}

void TModeleParametreSecuriteClientServeur::ChargerParametres() {
  // These values stand when no service answers: the model then shows no ticked box and no entry,
  // and the level 0 is brought within the allowed bounds.
  int32_t niveau = 0;
  bool filtrage = false;
  bool parInterdiction = false;
  TypeParametreInterdictionApplication interdiction{};
  TypeTableauIPBlackListage entrees;
  IPtr<IServiceSecuriteServeurTCP> service;
  if (FCache && FCache->GetService(service))
    service->GetParametres(niveau, filtrage, parInterdiction, interdiction, entrees);

  // Keeps Modifier silent, since ChangerLeNiveauDeSecurite below calls it; otherwise loading would
  // be reported as a change made by the user. The flag has to be cleared on both ways out, or
  // later changes would go unreported.
  FChargement = true;
  try {
    ChangerLeNiveauDeSecurite(niveau);
    for (size_t i = 0; i < FCases.size(); ++i) {
      const TypeCaseInterdiction& c = CasesInterdiction()[i];
      FCases[i] = EstInterdit(interdiction, c.Application, c.Liste);
    }
    FFiltrage = filtrage;
    FControlerParDefaut = parInterdiction;
    // Comes before the table is emptied, because FNumeroEdite is a number of the old contents.
    // Kept, it could match a newly added entry, and EntreeALaLigne would show the old working copy
    // in its place.
    TerminerEdition();
    FEntrees->Vider();
    for (const TypeIPBlackListage& entree : entrees) {
      if (FEntrees->AjouterArticle(entree) == 0) {
        qCWarning(lcParametresSecurite).noquote() << "entrée en double ignorée :" << static_cast<int>(entree.Genre)
                                                  << entree.IPDebut.EnChaine() << entree.IPFin.EnChaine();
      }
    }
  } catch (...) {
    FChargement = false;
    throw;
  }
  FChargement = false;
}

void TModeleParametreSecuriteClientServeur::Modifier() {
  // Sends nothing itself: it tells the listener, and SurModificationDonnees does the sending.
  if (!FChargement && FSurModification) FSurModification();
}

void TModeleParametreSecuriteClientServeur::SurModificationDonnees() {
  IPtr<IServiceSecuriteServeurTCP> service;
  // With no service the changes stay in the model, and FSurMode is not called either.
  if (!FCache || !FCache->GetService(service)) return;
  try {
    // Built before the first send, so that a failure here leaves the server untouched.
    const TypeParametreInterdictionApplication interdiction = Interdiction();
    // The settings go in four separate calls. If the third fails, the first two have already been
    // made, which is why the handler reads the state back from the server and does not restore
    // earlier values.
    service->SetListeIPBlackListage(FEntrees->Entrees());
    service->SetNiveauSecurite(FNiveau);
    service->SetOptionsSecurite(FFiltrage, FControlerParDefaut);
    service->SetInterdictionApplication(interdiction);
    // Placed after the four sends, so that whatever the cache reads again already includes them.
    FCache->Actualiser();
  } catch (const Exception& e) {
    // The reload is held back during input for the same reason as in Actualiser: it would discard
    // the entry being typed.
    AfficherInformation(e.Message(), QString());
    // What the server did not take must not stay on screen.
    if (!(FEstEnSaisie && FEstEnSaisie())) ChargerParametres();
  }
  if (FSurMode) FSurMode();
}

void TModeleParametreSecuriteClientServeur::ChangerLeNiveauDeSecurite(int32_t niveau) {
  FNiveau = std::clamp(niveau, kNiveauSecuriteMin, kNiveauSecuriteMax);
  Modifier();
}

void TModeleParametreSecuriteClientServeur::SetFiltrageApplications(bool valeur) {
  FFiltrage = valeur;
  Modifier();
}

void TModeleParametreSecuriteClientServeur::SetControlerParDefaut(bool valeur) {
  FControlerParDefaut = valeur;
  Modifier();
}

void TModeleParametreSecuriteClientServeur::SetCaseInterdiction(int32_t caseParam, bool valeur) {
  // at() throws for a number outside the boxes, and a negative one becomes a huge index and throws
  // too; Modifier is then not reached.
  FCases.at(static_cast<size_t>(caseParam)) = valeur;
  Modifier();
}

// Starts from a cleared value and sets the ticked boxes alone, so a pair of application and list
// that has no box is sent unset.
TypeParametreInterdictionApplication TModeleParametreSecuriteClientServeur::Interdiction() const {
  TypeParametreInterdictionApplication interdiction{};
  for (size_t i = 0; i < FCases.size(); ++i) {
    const TypeCaseInterdiction& c = CasesInterdiction()[i];
    if (FCases[i]) SetInterdit(interdiction, c.Application, c.Liste, true);
  }
  return interdiction;
}

TypeParametreSecuriteClientServeur TModeleParametreSecuriteClientServeur::GenreListe(
    TypeListeAdressesSecurite liste) const {
  switch (liste) {
    case lasPrivilegiees: return ParametreSecurite_AdressePrivilegiee;
    case lasControleesOuInterdites:
      // The option switches which genre the second list shows. The entries of the other genre stay
      // in the table and are still sent to the server.
      return FControlerParDefaut ? ParametreSecurite_AdresseInterdite : ParametreSecurite_AdresseControlee;
    // The first application list gives index 0, ParametreSecurite_AdresseServeur. A value below
    // kPremiereListeApplication must have its own case above, or the index would be negative.
    default: return kGenresListesApplications[liste - kPremiereListeApplication];
  }
}

bool TModeleParametreSecuriteClientServeur::ListeVisible(TypeListeAdressesSecurite liste) const {
  // The lists before the application ones do not depend on what is installed.
  if (liste < kPremiereListeApplication) return true;
  const TypeGenreApplicationOrvane application = kApplicationsListes[liste - kPremiereListeApplication];
  // The set holds one bit per application kind: kind 3 is tested with the mask 8. A kind must stay
  // below 32 to fit.
  return (FEnsembleApplications & (1u << application)) != 0;
}

bool TModeleParametreSecuriteClientServeur::ApplicationsVisibles() const {
  for (int32_t l = kPremiereListeApplication; l < kNombreListesAdressesSecurite; ++l)
    if (ListeVisible(static_cast<TypeListeAdressesSecurite>(l))) return true;
  return false;
}

QString TModeleParametreSecuriteClientServeur::LibelleListe(TypeListeAdressesSecurite liste) const {
  switch (liste) {
    case lasPrivilegiees: return SAdressesPrivilegiees.Charger();
    case lasControleesOuInterdites:
      return FControlerParDefaut ? SAdressesInterdites.Charger() : SAdressesControlees.Charger();
    case lasServeur: return SAutoriserServeur.Charger();
    case lasServeurHttp:
      // With no application information the second caption is used, and lasRelais below is
      // formatted with an empty product name.
      return FInformationApplication && FInformationApplication->Produit() == POV_SORVIK
                 ? SAutoriserSorvikNet.Charger()
                 : SAutoriserBrelcamNet.Charger();
    case lasRelais:
      return Format(SAutoriserRelais, {FInformationApplication ? FInformationApplication->TexteProduit() : QString()});
    case lasServiceWeb: return SAutoriserServiceWeb.Charger();
    case lasEchangeData: return SAutoriserEchangeData.Charger();
  }
  return QString();
}

uint32_t TModeleParametreSecuriteClientServeur::CouleurGenre(TypeParametreSecuriteClientServeur genre) {
  switch (genre) {
    case ParametreSecurite_AdressePrivilegiee: return kBleu;
    case ParametreSecurite_AdresseInterdite: return kRouge;
    // Green covers the controlled addresses and the five application lists.
    default: return kVert;
  }
}

int32_t TModeleParametreSecuriteClientServeur::NombreLignes(TypeParametreSecuriteClientServeur genre) const {
  return 2 + FEntrees->NombreDuGenre(genre);
}

TypeIPBlackListage TModeleParametreSecuriteClientServeur::EntreeALaLigne(TypeParametreSecuriteClientServeur genre,
                                                                         int32_t ligne) const {
  const Cardinal numero = FEntrees->NumeroALaLigne(genre, ligne);
  // The row being edited shows the working copy, so a new start address is visible before the end
  // is confirmed and stored. The test against 0 keeps rows without an entry from matching while
  // FNumeroEdite is 0.
  if (numero != 0 && numero == FNumeroEdite) return FEntreeTravail;
  TypeIPBlackListage entree;
  if (numero != 0) FEntrees->LireArticle(numero, entree);
  return entree;
}

QString TModeleParametreSecuriteClientServeur::TexteCellule(TypeParametreSecuriteClientServeur genre, int32_t colonne,
                                                            int32_t ligne) const {
  const TypeIPBlackListage entree = EntreeALaLigne(genre, ligne);
  if (entree.IPDebut.EstVide()) return QString();
  return TexteAdresse(colonne == 0 ? entree.IPDebut : Fin(entree));
}

QString TModeleParametreSecuriteClientServeur::TexteCreation(TypeParametreSecuriteClientServeur genre) const {
  // FNumeroEdite alone cannot tell a creation from no edit, hence the two further tests. The genre
  // keeps the typed address out of the other lists' creation rows.
  if (FNumeroEdite == 0 && EditionEnCours() && FEntreeTravail.Genre == genre) return FEntreeTravail.IPDebut.EnChaine();
  return u"< "_qs + SNouvelleAdresse.Charger() + u" >"_qs;
}

QString TModeleParametreSecuriteClientServeur::TexteFantome(TypeParametreSecuriteClientServeur genre,
                                                            int32_t ligne) const {
  const TypeIPBlackListage entree = EntreeALaLigne(genre, ligne);
  QString texte = entree.IPDebut.EnChaine();
  if (!entree.IPFin.EstVide()) texte += u" - "_qs + entree.IPFin.EnChaine();
  return texte;
}

void TModeleParametreSecuriteClientServeur::Supprimer(TypeParametreSecuriteClientServeur genre, int32_t ligne) {
  const Cardinal numero = FEntrees->NumeroALaLigne(genre, ligne);
  if (numero == 0) return;
  FEntrees->SupprimerArticle(numero);
  // The entry just deleted may be the one being edited; its number must not be kept.
  TerminerEdition();
  Modifier();
}

// Drops the working copy without storing it, so Stocker calls it after the table has been updated.
void TModeleParametreSecuriteClientServeur::TerminerEdition() {
  FNumeroEdite = 0;
  FEntreeTravail = TypeIPBlackListage{};
}

void TModeleParametreSecuriteClientServeur::DebuterEdition(TypeParametreSecuriteClientServeur genre, int32_t colonne,
                                                           int32_t ligne, QString& texte, int32_t& longueurMax) {
  if (ligne >= 2) {
    const Cardinal numero = FEntrees->NumeroALaLigne(genre, ligne);
    // Moving to the other column of the same entry keeps the working copy; reading the entry again
    // would lose the start address just typed.
    if (numero != 0 && numero != FNumeroEdite) {
      FNumeroEdite = numero;
      FEntrees->LireArticle(numero, FEntreeTravail);
    }
  } else {
    FNumeroEdite = 0;
    // A creation starts blank in column 0, while the end column keeps the start typed before it.
    if (colonne == 0) FEntreeTravail = TypeIPBlackListage{};
  }
  if (colonne == 0) {
    texte = TexteAdresse(FEntreeTravail.IPDebut);
  } else {
    texte = FEntreeTravail.IPDebut.EstVide() ? QString() : TexteAdresse(Fin(FEntreeTravail));
  }
  longueurMax = FEntreeTravail.IPDebut.GenreIP() == TypeAdresseIP::GenreIPv4 ? 15 : 39;
}

void TModeleParametreSecuriteClientServeur::AbandonnerEdition() { TerminerEdition(); }

// A refused end address also drops the start accepted before it, so the entry has to be typed
// again from column 0.
void TModeleParametreSecuriteClientServeur::Refuser(const TexteRessource& message) {
  AfficherInformation(message.Charger(), QString());
  TerminerEdition();
}

// Column 0 puts the start in the working copy and answers reContinuer, with nothing stored yet.
// The end column completes the entry, reduces it to a block where one suffices, and stores it. It
// relies on DebuterEdition having prepared the working copy.
TModeleParametreSecuriteClientServeur::TypeResultatEdition TModeleParametreSecuriteClientServeur::ValiderEdition(
    TypeParametreSecuriteClientServeur genre, int32_t colonne, const QString& texte) {
  if (!TypeAdresseIP::EstValide(texte)) {
    Refuser(SAdresseInvalide);
    return reRefusee;
  }
  const TypeAdresseIP saisie = TypeAdresseIP::FromString(texte);
  if (colonne == 1 && saisie.GenreIP() != FEntreeTravail.IPDebut.GenreIP()) {
    Refuser(SAdressesMemeType);
    return reRefusee;
  }
  FEntreeTravail.Genre = genre;
  if (colonne == 0) {
    FEntreeTravail.IPDebut = saisie;
    return reContinuer;
  }
  TypeIPBlackListage& e = FEntreeTravail;
  e.IPFin = saisie;
  // An end is a single address; with a prefix it would name a block of its own.
  if (e.IPFin.Prefixe > 0) {
    Refuser(SFormatFinIntervalle);
    return reRefusee;
  }
  const TypeAdresseIP dernier = e.IPDebut.Dernier(-1);
  // An end equal to the block's last address adds nothing, so it is cleared and the entry stays a
  // block.
  if (e.IPFin.Addr == dernier.Addr) {
    e.IPFin = TypeAdresseIP{};
  } else if (e.IPFin < e.IPDebut) {
    e.IPFin = dernier;
    e.IPDebut = saisie;
  }
  if (!e.IPFin.EstVide()) {
    // The end now sets the extent, so the start loses its prefix before the conversion.
    e.IPDebut.Prefixe = 0;
    const TypeTableauAdressesIP blocs = TypeAdresseIP::ConvertirInterval(e.IPDebut, e.IPFin);
    if (blocs.size() == 1) {
      e.IPDebut = blocs.front().Premier(-1);
      e.IPFin = TypeAdresseIP{};
    }
  }
  Stocker(genre);
  return reEnregistree;
}

void TModeleParametreSecuriteClientServeur::Stocker(TypeParametreSecuriteClientServeur genre) {
  // Level 0 compares the whole key. Another entry with the same genre and addresses is deleted
  // first, since the table would refuse a second one; the edited entry itself is spared, so
  // confirming it unchanged does not remove it.
  const Cardinal egale = FEntrees->Index()->PremierNumero(FEntreeTravail, 0);
  if (egale != 0 && egale != FNumeroEdite) FEntrees->SupprimerArticle(egale);
  Cardinal numero = FNumeroEdite;
  if (numero != 0) {
    FEntrees->ModifierArticle(numero, FEntreeTravail);
  } else {
    numero = FEntrees->AjouterArticle(FEntreeTravail);
  }
  const int32_t position = numero == 0 ? 0 : FEntrees->Index()->PositionDe(numero);
  // The inverse of NumeroALaLigne, worked out after storing because the new addresses may have
  // moved the entry: position 6 with the genre starting at 4 gives row 4. Row 1 is used when
  // nothing was stored.
  FLigneCourante = position == 0 ? 1 : position - FEntrees->PremierePositionDuGenre(genre) + 2;
  // The edit is closed before the change is reported, so the listener finds no working copy in the
  // way of the stored entry.
  TerminerEdition();
  Modifier();
}

}  // namespace orvane
