/*
 * Turns the flat rows of a server's connected clients into a tree that can be sorted, and derives
 * from selected rows the texts and session lists of a disconnection. Remplir empties the table,
 * fetches and cuts the rows, then hands them to Construire, which orders them so that a single
 * pass can attach them under mode headers and relay groups created on demand. Column texts are
 * computed during that pass, so the version and grouping flags must be set before filling; later
 * comparisons and captions reuse the stored texts. The two index maps hold row numbers and are
 * valid only for the rows of the current filling.
 */
#include "pages/publication/affichage_liste_utilisateur_connecte.h"

#include "application/identite/information_application_programme.h"
#include "application/parametres/options_orvane.h"
#include "foundation/base/format.h"
#include "foundation/text/comparaisons.h"
#include "foundation/values/format_date_time.h"
#include "foundation/values/reglages_regionaux.h"
#include "foundation/values/versions.h"
#include "sessions/vocabulaire_sessions.h"

#include <QDateTime>
#include <QLoggingCategory>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace orvane {

namespace {

Q_LOGGING_CATEGORY(lcUtilisateursConnectes, "orvane.pages.utilisateurs_connectes")

using TCUC = TypeColonneUtilisateurConnecte;

// Entries must stand in the order of the enumeration, because a column's value is its index here:
// DescriptionColonneUtilisateurConnecte casts one way and ColonneUtilisateurConnecteDeNom the
// other. An entry missing at the end would still compile, with a null Nom.
constexpr std::array<TypeDescriptionColonneUtilisateurConnecte, kNombreColonnesUtilisateurConnecte> kColonnes = {{
    {u"TCUC_Poste", &SColonnePosteUtilisateurs, &SColonnePosteUtilisateurs, 130},
    {u"TCUC_NomUtil", &SColonneUtilisateur, &SColonneUtilisateur, 150},
    {u"TCUC_Base", &SColonneBase, &SColonneBase, 170},
    {u"TCUC_Mode", &SColonneMode, &SColonneMode, 70},
    {u"TCUC_EtatCnx", &SColonneEtatUtilisateurs, &SColonneEtatUtilisateurs, 150},
    {u"TCUC_DureeCnx", &SColonneDuree, &SColonneDuree, 55},
    {u"TCUC_Appli", &SColonneAppli, &SColonneApplicationConnectee, 85},
}};

// Relays, HTTP servers, web services and data-exchange clients: no user mode.
bool EstApplicationSansMode(TypeGenreApplicationOrvane genre) {
  return genre == GAI_Relais || genre == GAI_ServeurHttp || genre == GAI_ServiceWeb || genre == GAI_ClientEchangeData;
}

// Both the right to disconnect a row and the display of its duration depend on this test, so a
// status added here changes both.
bool EstConnecte(TypeStatutConnexion statut) {
  return statut == TypeStatutConnexion::AutoriseModif || statut == TypeStatutConnexion::AutoriseModifRestreinte ||
         statut == TypeStatutConnexion::AutoriseConsult;
}

// An unknown mode gives an empty text, which then also becomes the text of its header row in
// EnTeteMode.
QString TexteMode(uint8_t mode) {
  switch (mode) {
    case 0: return SModeAdministratifConnecte.Charger();
    case 1: return SModeEnseignantConnecte.Charger();
    case 2: return SModeVieScolaireConnecte.Charger();
    default: return QString();
  }
}

// Used for sorting only: client kinds are ordered by the name of their value, not by its number.
QString TexteGenreApplication(TypeGenreApplicationOrvane genre) {
  return InfosTypeDe<TypeGenreApplicationOrvane>()->NomValeur(static_cast<int64_t>(genre));
}

// The cast to double keeps the fraction of the day: 43,200,000 ms after the 1970 origin adds 0.5,
// that is noon UTC, before the conversion to local time.
TDateTime MaintenantLocal() {
  return UTCEnLocal(DateTime1970 + static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / MSecsPerDay);
}

// The time since the connection: whole days, then the time of day in the
// long time format.
QString TexteDuree(TDateTime ecoule) {
  // A connection time ahead of the clock would give a negative duration; it counts as zero.
  ecoule = std::max(ecoule, 0.0);
  // The whole part is the days and the rest the time of day: 1.25 gives 1 day and 0.25, formatted
  // as 6 hours. Below one day no day text is written.
  const double jours = std::floor(ecoule);
  QString texte;
  if (jours >= 2)
    texte = Format(SDureeJours, {static_cast<long long>(jours)});
  else if (jours >= 1)
    texte = Format(SDureeJour, {1});
  const TFormatSettings reglages = ReglagesRegionauxCourants();
  return texte + FormatDateTime(reglages.LongTimeFormat, ecoule - jours, reglages);
}

// Relies on r staying 0 when the texts are equal; the function's return value is not needed here.
int32_t ComparerTextes(const QString& a, const QString& b) {
  int32_t r = 0;
  ComparerChainesSansCasse(a, b, r);
  return r;
}

}  // namespace

// The reference points into a constant table, so it stays valid for the whole run. A value outside
// the enumeration makes at() throw std::out_of_range.
const TypeDescriptionColonneUtilisateurConnecte& DescriptionColonneUtilisateurConnecte(TCUC colonne) {
  return kColonnes.at(static_cast<size_t>(colonne));
}

// The comparison is exact, case included: "TCUC_Base" matches index 2, "tcuc_base" falls back to
// the first column.
TCUC ColonneUtilisateurConnecteDeNom(const QString& nom) {
  for (size_t i = 0; i < kColonnes.size(); ++i)
    if (nom == QStringView(kColonnes[i].Nom)) return static_cast<TCUC>(i);
  return TCUC::TCUC_Poste;
}

// With "abc 1.2.3-45" the dash is at index 9, so the text from index 4 is kept: "1.2.3-45". An
// absent dash gives -1, which the same test as a too early dash catches.
QString TexteVersionUtilisateurConnecte(const QString& strVersion) {
  const qsizetype tiret = strVersion.indexOf(u'-');
  if (tiret < 5) return strVersion;
  return strVersion.mid(tiret - 5);
}

// The character just before the colon is dropped whatever it is: in "PC12 : x" the colon is at
// index 5 and the first 4 characters remain, "PC12".
QString PosteSansAdresse(const QString& poste) {
  const qsizetype deuxPoints = poste.indexOf(u':');
  if (deuxPoints < 2) return poste;
  return poste.left(deuxPoints - 1);
}

// Mode headers stand for no session and are refused. Relay group rows pass the first test, since
// GroupeRelais copies the session and status of the relay's own row into them.
bool PeutEtreDeconnecte(const TypeAffUtilisateurConnecte& ligne, const TGUID& idSessionCourante) {
  return ligne.GenreCumul != TypeGenreCumulUtilisateurConnecte::gcuc_mode && ligne.IdSession != idSessionCourante &&
         EstConnecte(ligne.Statut);
}

QString LibelleDeconnexion(std::span<const TypeAffUtilisateurConnecte> lignes) {
  if (lignes.empty()) return QString();
  if (lignes.size() > 1) return SDeconnecterUtilisateursSelectionnes.Charger();
  const TypeAffUtilisateurConnecte& l = lignes.front();
  // This is the displayed name, not the received identity: for a relay it already holds the client
  // count, giving for instance "Déconnecter le Relais (2 connexions)".
  const QString& texte = l.StrAffiche[TCUC::TCUC_NomUtil];
  if (l.GenreClient == GAI_Relais) return Format(SDeconnecterRelais, {texte});
  if (l.GenreClient == GAI_ServeurHttp) return Format(SDeconnecterServeurHttp, {texte});
  return Format(SDeconnecterUtilisateur, {texte});
}

QString QuestionDeconnexion(std::span<const TypeAffUtilisateurConnecte> lignes) {
  if (lignes.empty()) return QString();
  if (lignes.size() > 1) return SQuestionDeconnecterSelection.Charger();
  const TypeAffUtilisateurConnecte& l = lignes.front();
  switch (l.GenreClient) {
    case GAI_Client:
      // Only this question names its target, so its resource text stops before the name and the
      // closing question mark is added here. The other questions are complete sentences.
      return SQuestionDeconnecterUtilisateur.Charger() + u" '"_qs + l.StrAffiche[TCUC::TCUC_NomUtil] + u"' ?"_qs;
    case GAI_ServeurHttp: return SQuestionDeconnecterServeurHttp.Charger();
    case GAI_ServiceWeb: return SQuestionDeconnecterServiceWeb.Charger();
    case GAI_ClientEchangeData: return SQuestionDeconnecterEchangeData.Charger();
    case GAI_Relais: return SQuestionDeconnecterRelais.Charger();
    default: return QString();
  }
}

// Works on copies of the identifiers, so the result does not depend on the rows once it is
// returned. A session is listed once per selected row that carries it; duplicates are not merged.
std::vector<TGUID> SessionsADeconnecter(std::span<const TypeAffUtilisateurConnecte> lignes,
                                        const TGUID& idSessionCourante) {
  std::vector<TGUID> sessions;
  for (auto it = lignes.rbegin(); it != lignes.rend(); ++it)
    if (PeutEtreDeconnecte(*it, idSessionCourante)) sessions.push_back(it->IdSession);
  return sessions;
}

TypeSessionsClients SessionsClientsDe(std::span<const TypeAffUtilisateurConnecte> lignes) {
  TypeSessionsClients clients;
  clients.reserve(lignes.size());
  for (const TypeAffUtilisateurConnecte& l : lignes) clients.push_back({l.IdSession, PosteSansAdresse(l.Poste)});
  return clients;
}

TAffichageListeUtilisateurConnecte::TAffichageListeUtilisateurConnecte()
    : FNombreMaxLignes(OptionsAdminServeur().NombreMaxUtilisateursConnectes) {
  // The field names are passed as text, so the compiler does not check them against the members
  // that LigneAffichee fills; renaming one of these members means changing its name here too.
  Configurer(u"Pere"_qs, u"Deployable"_qs, u"Deploye"_qs, u"ValeurTri"_qs, u"Visible"_qs);
}

// The maps and the relay in hand must go with the rows: a number left in them would make the next
// filling attach rows to a parent that no longer exists.
void TAffichageListeUtilisateurConnecte::Vider() {
  TXiTableAffListe::Vider();
  FIndexModes.clear();
  FIndexRelais.clear();
  FRelaisEnCours = TypeAffUtilisateurConnecte();
  FAvecRelaisEnCours = false;
}

// A null source simply gives an empty table. Sorting and visibility are redone in every case, even
// after a failure, so that the list follows the emptied table.
void TAffichageListeUtilisateurConnecte::Remplir(IServiceInfosServeur* source) {
  Vider();
  if (source) {
    try {
      bool exclusif = false;
      TAffUtilisateurConnecteDynArray lignes;
      source->GetInfosClientsConnectes(TypeFiltresAffSession{TypeFiltreAffSession::FAS_ClientExecutable}, exclusif,
                                       lignes);
      // Must be set before Construire, because TexteColonne reads it to choose the text of the
      // state column.
      FServeurModeExclusif = exclusif;
      // A negative limit counts as 0, which drops every row; without this the conversion to size_t
      // would turn it into a huge limit.
      const size_t max = static_cast<size_t>(std::max(FNombreMaxLignes, 0));
      if (lignes.size() > max) {
        qCWarning(lcUtilisateursConnectes).noquote()
            << Format(SLignesUtilisateursCoupees, {static_cast<long long>(lignes.size()), static_cast<long long>(max)});
        // The cut follows the server's order and comes before the relays' clients are counted: a
        // relay with 10 clients of which 4 are kept shows 4.
        lignes.resize(max);
      }
      Construire(lignes);
    } catch (...) {
      // A failure leaves the list empty until the next refresh.
      Vider();
    }
  }
  TrierEtAfficher();
}

// One time is taken for the whole filling, so that all durations are measured from the same
// instant. The rows themselves are not moved; only their indexes are sorted.
void TAffichageListeUtilisateurConnecte::Construire(const TAffUtilisateurConnecteDynArray& lignes) {
  const TDateTime maintenant = Horloge ? Horloge() : MaintenantLocal();
  // The order of the received rows: by relay, direct rows first (so that a
  // relay's own row leads its clients), then by mode and identity.
  std::vector<size_t> ordre(lignes.size());
  std::iota(ordre.begin(), ordre.end(), size_t{0});
  // This order serves the single pass below, not the display, which TrierEtAfficher settles
  // afterwards. Being stable, the sort keeps rows that are equal on all four criteria in the order
  // received.
  std::stable_sort(ordre.begin(), ordre.end(), [&lignes](size_t i, size_t j) {
    const TypeAffUtilisateurConnecte& a = lignes[i];
    const TypeAffUtilisateurConnecte& b = lignes[j];
    if (a.IdentifiantPasserelle != b.IdentifiantPasserelle) return a.IdentifiantPasserelle < b.IdentifiantPasserelle;
    if (a.ConnexionDirecte != b.ConnexionDirecte) return a.ConnexionDirecte;
    if (a.GenreUtilisateur != b.GenreUtilisateur) return a.GenreUtilisateur < b.GenreUtilisateur;
    return ComparerChainesSansCasseNiAccents(a.StrIdentite, b.StrIdentite) < 0;
  });
  // The clients of each relay: the rows of its identifier that are not direct.
  std::map<TGUID, int32_t> clientsRelais;
  for (const TypeAffUtilisateurConnecte& l : lignes)
    if (!l.ConnexionDirecte) ++clientsRelais[l.IdentifiantPasserelle];

  for (const size_t i : ordre) {
    const TypeAffUtilisateurConnecte& recue = lignes[i];
    int32_t nombreClients = 0;
    if (recue.GenreClient == GAI_Relais) {
      const auto trouve = clientsRelais.find(recue.IdentifiantPasserelle);
      nombreClients = trouve == clientsRelais.end() ? 0 : trouve->second;
    }
    TypeAffUtilisateurConnecte ligne = LigneAffichee(recue, nombreClients, maintenant);
    // A direct relay row with clients is not added now: it is held as a model, and GroupeRelais
    // adds it when a client needs it. A relay without clients goes on and becomes an ordinary row.
    if (recue.GenreClient == GAI_Relais && recue.ConnexionDirecte && nombreClients > 0) {
      FRelaisEnCours = ligne;
      FAvecRelaisEnCours = true;
      continue;
    }
    if (!recue.ConnexionDirecte || FRegroupementParMode) {
      // A direct row in an ungrouped list skips this block and keeps the Pere of 0 set by
      // LigneAffichee. Otherwise the parent is the mode header, replaced by the relay group where
      // there is one.
      Cardinal pere = FRegroupementParMode ? EnTeteMode(ligne.GenreUtilisateur) : 0;
      // A client goes under the relay in hand only when it comes through
      // that relay: one whose relay sent no row of its own stays a plain row.
      if (!recue.ConnexionDirecte && FAvecRelaisEnCours &&
          FRelaisEnCours.IdentifiantPasserelle == recue.IdentifiantPasserelle)
        pere = GroupeRelais(ligne.GenreUtilisateur, pere);
      ligne.Pere = pere;
    }
    AjouterArticle(ligne);
  }
}

// Resets the tree and display fields, whatever the server sent in them, then fills the texts. The
// texts are computed from the received row, not from the copy being changed.
TypeAffUtilisateurConnecte TAffichageListeUtilisateurConnecte::LigneAffichee(const TypeAffUtilisateurConnecte& recue,
                                                                             int32_t nombreClients,
                                                                             TDateTime maintenant) const {
  TypeAffUtilisateurConnecte ligne = recue;
  ligne.ValeurTri = 0;
  ligne.Visible = true;
  ligne.Deploye = true;
  ligne.Deployable = false;
  ligne.Pere = 0;
  ligne.GenreCumul = TypeGenreCumulUtilisateurConnecte::gcuc_aucun;
  for (size_t c = 0; c < kNombreColonnesUtilisateurConnecte; ++c)
    ligne.StrAffiche.Textes[c] = TexteColonne(recue, static_cast<TCUC>(c), nombreClients, maintenant);
  ligne.Version = TypeVersion();
  // The version is parsed from the displayed text, so it exists only when versions are shown. A
  // text that does not parse raises no error here, as the result of the attempt is ignored.
  if (FAvecVersions) TypeVersion::TryDepuisChaine(ligne.StrAffiche[TCUC::TCUC_Appli], ligne.Version);
  return ligne;
}

// Depends on FAvecVersions and FServeurModeExclusif besides its arguments. Since the texts are
// stored in the rows, changing the version flag has no effect on them until the next Remplir.
QString TAffichageListeUtilisateurConnecte::TexteColonne(const TypeAffUtilisateurConnecte& l, TCUC colonne,
                                                         int32_t nombreClients, TDateTime maintenant) const {
  switch (colonne) {
    case TCUC::TCUC_Poste: return l.Poste;
    case TCUC::TCUC_NomUtil: {
      QString texte;
      if (l.GenreClient == GAI_Relais) {
        texte = nombreClients == 0   ? SRelaisAucuneConnexion.Charger()
                : nombreClients == 1 ? SRelaisUneConnexion.Charger()
                                     : Format(SRelaisConnexions, {nombreClients});
      } else if (l.GenreClient == GAI_ServeurHttp) {
        texte = ProduitEnChaine(l.Produit) + SSuffixeServeurHttp.Charger();
      } else {
        texte = l.StrIdentite;
      }
      return texte.isEmpty() ? SNonDisponible.Charger() : texte;
    }
    case TCUC::TCUC_Base: {
      if (l.GenreClient == GAI_Relais) return u"-"_qs;
      const bool locale = l.GenreBaseDemandee == TypeGenreBaseDemandee::GBD_BaseLocaleClient;
      // An empty base name must be handled first, or the formats below would give a label with
      // nothing after it.
      if (l.StrBase.isEmpty()) return locale ? SBaseLocaleClient.Charger() : SNonDisponible.Charger();
      switch (l.GenreBaseDemandee) {
        case TypeGenreBaseDemandee::GBD_BaseAnneePrecedente: return Format(SBaseAnnee, {l.StrBase});
        case TypeGenreBaseDemandee::GBD_BaseArchive: return Format(SBaseArchive, {l.StrBase});
        case TypeGenreBaseDemandee::GBD_BaseSauvegarde: return Format(SBaseSauvegarde, {l.StrBase});
        case TypeGenreBaseDemandee::GBD_BaseLocaleClient: return SBaseLocaleClient.Charger();
        default: return l.StrBase;
      }
    }
    case TCUC::TCUC_Mode: return EstApplicationSansMode(l.GenreClient) ? u"-"_qs : TexteMode(l.GenreUtilisateur);
    // The order of the tests matters: clients without a mode are shown as connected whatever their
    // status, and a client's own exclusive use wins over the server's. Under the server's
    // exclusive use, only clients allowed to modify become temporary readers; the others keep
    // their status label.
    case TCUC::TCUC_EtatCnx:
      if (EstApplicationSansMode(l.GenreClient)) return SConnecte.Charger();
      if (l.ModeExclusif) return SConnecteModeExclusif.Charger();
      if (FServeurModeExclusif &&
          (l.Statut == TypeStatutConnexion::AutoriseModif || l.Statut == TypeStatutConnexion::AutoriseModifRestreinte))
        return SConsultationTemporaire.Charger();
      return LibelleStatutConnexion(l.Statut);
    case TCUC::TCUC_DureeCnx:
      // A connection time of 0 means that none is known; without this test the duration would be
      // counted from the origin of the date type.
      if (l.HeureConnexion == 0) return u"-"_qs;
      return EstConnecte(l.Statut) ? TexteDuree(maintenant - l.HeureConnexion) : QString();
    case TCUC::TCUC_Appli: return FAvecVersions ? TexteVersionUtilisateurConnecte(l.StrVersion) : QString();
  }
  return QString();
}

// Looks in FIndexModes first, so that each mode has one header per filling, whatever the number of
// relays or rows that ask for it.
Cardinal TAffichageListeUtilisateurConnecte::EnTeteMode(uint8_t mode) {
  if (const auto trouve = FIndexModes.find(mode); trouve != FIndexModes.end()) return trouve->second;
  TypeAffUtilisateurConnecte entete;
  entete.Visible = true;
  entete.Deploye = true;
  entete.Deployable = true;
  entete.ConnexionDirecte = true;
  entete.GenreUtilisateur = mode;
  entete.GenreCumul = TypeGenreCumulUtilisateurConnecte::gcuc_mode;
  entete.StrAffiche[TCUC::TCUC_Mode] = TexteMode(mode);
  const Cardinal numero = AjouterArticle(entete);
  FIndexModes[mode] = numero;
  return numero;
}

Cardinal TAffichageListeUtilisateurConnecte::GroupeRelais(uint8_t mode, Cardinal pere) {
  // When grouping by mode, a relay has one group for each mode among its clients: clients of modes
  // 0 and 1 give two groups, each under its own header. Otherwise the mode part is fixed at 0 and
  // the relay has a single group.
  const std::pair<TGUID, uint8_t> cle{FRelaisEnCours.IdentifiantPasserelle, FRegroupementParMode ? mode : uint8_t{0}};
  if (const auto trouve = FIndexRelais.find(cle); trouve != FIndexRelais.end()) return trouve->second;
  TypeAffUtilisateurConnecte groupe = FRelaisEnCours;
  groupe.GenreCumul = TypeGenreCumulUtilisateurConnecte::gcuc_relais;
  groupe.Deploye = true;
  groupe.Deployable = true;
  if (FRegroupementParMode) {
    // The group takes the mode of its clients rather than the relay's, to agree with the header it
    // is placed under.
    groupe.GenreUtilisateur = mode;
    groupe.Pere = pere;
  }
  const Cardinal numero = AjouterArticle(groupe);
  FIndexRelais[cle] = numero;
  return numero;
}

// Visibility is not recomputed, since changing the sort neither adds nor folds rows. The table may
// offer no sort, in which case the columns are only kept.
void TAffichageListeUtilisateurConnecte::SetColonnesTri(const std::vector<TCUC>& colonnes) {
  FColonnesTri = colonnes;
  if (IChampTri* tri = GetMajTri()) tri->TrierEtNumeroter();
}

void TAffichageListeUtilisateurConnecte::TrierEtAfficher() {
  if (IMajChampBool* visibilite = GetCalculVisibilite()) visibilite->Recalculer();
  if (IChampTri* tri = GetMajTri()) tri->TrierEtNumeroter();
}

int32_t TAffichageListeUtilisateurConnecte::ComparerColonne(const TypeAffUtilisateurConnecte& a,
                                                            const TypeAffUtilisateurConnecte& b, TCUC colonne) const {
  int32_t r = 0;
  switch (colonne) {
    case TCUC::TCUC_DureeCnx:
      // The older connection is the longer one.
      ComparerReels(b.HeureConnexion, a.HeureConnexion, r);
      return r;
    case TCUC::TCUC_Appli:
      // Product first, then client kind, then version, the last only when versions are shown. A
      // true result means that r already decides the order.
      if (ComparerChainesSansCasse(ProduitEnChaine(a.Produit), ProduitEnChaine(b.Produit), r)) return r;
      if (ComparerChainesSansCasse(TexteGenreApplication(a.GenreClient), TexteGenreApplication(b.GenreClient), r))
        return r;
      return FAvecVersions ? TypeVersion::Comparer(a.Version, b.Version) : 0;
    default: return ComparerTextes(a.StrAffiche[colonne], b.StrAffiche[colonne]);
  }
}

int32_t TAffichageListeUtilisateurConnecte::ComparerContenus(const TypeAffUtilisateurConnecte& a,
                                                             const TypeAffUtilisateurConnecte& b) {
  using enum TypeGenreCumulUtilisateurConnecte;
  // Mode headers are ordered among themselves by their text and ignore the chosen columns and
  // their directions.
  if (a.GenreCumul == gcuc_mode && b.GenreCumul == gcuc_mode)
    return ComparerTextes(a.StrAffiche[TCUC::TCUC_Mode], b.StrAffiche[TCUC::TCUC_Mode]);
  for (size_t i = 0; i < FColonnesTri.size(); ++i) {
    // Sort keys are numbered from 1 while the vector starts at 0, hence the + 1. The factor
    // reverses the result for a descending key.
    if (const int32_t r = SensTri(static_cast<int32_t>(i) + 1) * ComparerColonne(a, b, FColonnesTri[i]); r != 0)
      return r;
  }
  // Ties are settled by name, then by duration with the shortest first, always ascending whatever
  // the directions chosen.
  if (const int32_t r = ComparerColonne(a, b, TCUC::TCUC_NomUtil); r != 0) return r;
  return ComparerColonne(a, b, TCUC::TCUC_DureeCnx);
}

bool TAffichageListeUtilisateurConnecte::GetInfosCumul(Cardinal numero, TypeInfoCumul& infos) {
  const auto* ligne = static_cast<const TypeAffUtilisateurConnecte*>(Contenu(numero));
  if (!ligne) return false;
  switch (ligne->GenreCumul) {
    case TypeGenreCumulUtilisateurConnecte::gcuc_relais:
      // The relay level is 2 of 3 under mode headers and 1 of 2 without them. The flag must still
      // have the value it had when Construire built the tree, or the levels would not match the
      // parents.
      infos = TypeInfoCumul::CreateLevel(ligne->Deploye, FRegroupementParMode ? 2 : 1, FRegroupementParMode ? 3 : 2,
                                         dcLigne);
      infos.Texte = ligne->StrAffiche[TCUC::TCUC_Poste] + u" - "_qs + ligne->StrAffiche[TCUC::TCUC_NomUtil];
      // Lets a relay group be selected like a row, as it stands for a real session; mode headers
      // below do not get this option.
      infos.OptionsCumul |= ocSelectionnable;
      break;
    case TypeGenreCumulUtilisateurConnecte::gcuc_mode:
      if (!FRegroupementParMode) return false;
      infos = TypeInfoCumul::CreateLevel(ligne->Deploye, 1, 3, dcLigne);
      infos.Texte = ligne->StrAffiche[TCUC::TCUC_Mode];
      break;
    default: return false;
  }
  infos.NumeroArticle = numero;
  return true;
}

}  // namespace orvane
