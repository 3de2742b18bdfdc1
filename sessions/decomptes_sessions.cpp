// The lists and counts of a session manager: they only read its sessions
// and the information of their kinds.
#include "sessions/decomptes_sessions.h"

#include "application/identite/information_application_programme.h"
#include "sessions/gestion_sessions_utilisateurs.h"
#include "sessions/informations_session.h"
#include "sessions/qui.h"
#include "sessions/vocabulaire_sessions.h"

#include <map>
#include <utility>

namespace orvane {

namespace {

// The presentation code of the identity's text in display rows.
constexpr uint8_t kCodePresentationAffichage = 3;
// ClientHttpListe compares this with the Categorie of a session's parameters; an HTTP client
// session of another category appears neither in the display rows nor in the surveillance counts.
constexpr uint8_t kCategorieHttpListee = 4;
constexpr int32_t kNumerosVersionAffichage = 4;

// The callers test the session's kind before they name I, since each kind is read here through its
// own information interface.
template <class I>
IPtr<I> Information(ISessionUtilisateur* session) {
  return session->GetExtensionsPermanentes()->GetExtension<I>();
}

// The counter of a client's kind of application; nil for a kind not counted.
int32_t* Compteur(TypeDecompteSessions& decompte, TypeGenreApplicationOrvane genre) {
  // This switch decides which executable clients count at all: ClientExecutableCompte takes a nil
  // answer as "not counted". A case added here therefore also brings sessions into
  // GetAffichageSessions. The pointer aims into the caller's record and lasts no longer than it.
  switch (genre) {
    case GAI_Client: return &decompte.NbClientsLourd;
    case GAI_ServeurDonnees: return &decompte.NbServeurs;
    case GAI_Relais: return &decompte.NbRelais;
    case GAI_ServeurHttp: return &decompte.NbServeursHttp;
    case GAI_ServiceWeb: return &decompte.NbServicesWeb;
    case GAI_ClientEchangeData: return &decompte.NbClientsEchangeData;
    default: return nullptr;
  }
}

// Fills what both kinds of client have in common. The caller adds the fields of its own kind, and
// the others keep the defaults of TypeAffichageSession.
TypeAffichageSession LigneCommune(ISessionUtilisateur* session) {
  TypeAffichageSession ligne;
  TQui* qui = session->GetQui();
  ligne.IdSession = session->GetIdSession();
  ligne.IdInterlocuteur = session->GetIdInterlocuteur();
  ligne.IdentUtilisateur = qui->GetIdentUtilisateur();
  ligne.StrIdentite = qui->GetLibelle(kCodePresentationAffichage);
  ligne.GetGenreIndividuGUC = qui->GetGenreIndividuGUC();
  ligne.HeureCreation = session->GetHeureCreation();
  ligne.Statut = session->GetParametres().Statut;
  return ligne;
}

}  // namespace

// The kind is tested first because the information read at the end is that of executable clients.
// Sessions with a null interlocutor are left out, and so is the one that FIdSessionClientLocale
// names.
bool TGestionSessionsUtilisateurs::ClientExecutableCompte(ISessionUtilisateur* session) {
  if (session->GetGenre() != GS_ClientExecutable || session->GetIdInterlocuteur().IsNull() ||
      session->GetIdSession() == FIdSessionClientLocale)
    return false;
  // A scratch record: it is there to ask Compteur whether the kind has a counter, and nothing is
  // added to it.
  TypeDecompteSessions decompte;
  return Compteur(decompte, Information<IInformationsSessionClientExecutable>(session)->GetGenreApplication()) !=
         nullptr;
}

bool TGestionSessionsUtilisateurs::ClientHttpListe(ISessionUtilisateur* session) {
  return session->GetGenre() == GS_ClientHttp && session->GetParametres().Categorie == kCategorieHttpListee &&
         session->GetIdSession() != FIdSessionClientLocale;
}

// Stops at the first match. It walks FSessions without the filters of the lists, so a session that
// ClientExecutableCompte leaves out can still match.
bool TGestionSessionsUtilisateurs::ExisteSession(TypeGenreSession genre, TypeProduitOrvane produit,
                                                 TypeGenreApplicationOrvane genreApplication, uint8_t genreIndividu,
                                                 uint32_t identUtilisateur) {
  for (const auto& [id, session] : FSessions) {
    if (session->GetGenre() != genre) continue;
    TQui* qui = session->GetQui();
    if (qui->GetGenreIndividuGUC() != genreIndividu || qui->GetIdentUtilisateur() != identUtilisateur) continue;
    // Stays false for a kind without a case below, so such a session does not match.
    bool correspond = false;
    switch (genre) {
      case GS_Applicative: {
        const auto info = Information<IInformationsSessionApplicative>(session.get());
        correspond = info->GetProduit() == produit && info->GetGenreApplication() == genreApplication;
        break;
      }
      case GS_ClientExecutable: {
        const auto info = Information<IInformationsSessionClientExecutable>(session.get());
        correspond = info->GetProduit() == produit && info->GetGenreApplication() == genreApplication;
        break;
      }
      // The kind and the identity, tested above, are enough here: produit and genreApplication are
      // ignored. GS_Api compares the product and ignores the application.
      case GS_ClientHttp: correspond = true; break;
      case GS_Api: correspond = Information<IInformationsSessionApi>(session.get())->GetProduit() == produit; break;
    }
    if (correspond) return true;
  }
  return false;
}

TypeDecompteSessions TGestionSessionsUtilisateurs::GetDecompteSessions() {
  TypeDecompteSessions decompte;
  for (const auto& [id, session] : FSessions) {
    if (!ClientExecutableCompte(session.get())) continue;
    // Compteur cannot answer nil here, as ClientExecutableCompte has just found a counter for the
    // same kind of application.
    ++*Compteur(decompte, Information<IInformationsSessionClientExecutable>(session.get())->GetGenreApplication());
  }
  return decompte;
}

// The argument is a mask of BitGenreSession bits; 0 gives an empty list. The local client's
// session and uncounted applications are included, unlike in the display rows.
std::vector<IPtr<ISessionUtilisateur>> TGestionSessionsUtilisateurs::GetSessions(uint8_t genres) {
  std::vector<IPtr<ISessionUtilisateur>> sessions;
  for (const auto& [id, session] : FSessions)
    if ((genres & BitGenreSession(session->GetGenre())) != 0) sessions.push_back(session);
  return sessions;
}

std::vector<TypeAffichageSession> TGestionSessionsUtilisateurs::GetAffichageSessions(TypeFiltresAffSession filtres) {
  std::vector<TypeAffichageSession> lignes;
  // With neither filter set, both branches below are skipped and the list is empty.
  const bool executables = filtres.Contient(TypeFiltreAffSession::FAS_ClientExecutable);
  const bool http = filtres.Contient(TypeFiltreAffSession::FAS_ClientHttp);
  for (const auto& [id, session] : FSessions) {
    if (executables && ClientExecutableCompte(session.get())) {
      const auto info = Information<IInformationsSessionClientExecutable>(session.get());
      TypeAffichageSession ligne = LigneCommune(session.get());
      ligne.GenreProduit = info->GetProduit();
      ligne.GenreApplication = info->GetGenreApplication();
      ligne.StrVersion = FInformation->TexteVersionProduit(info->GetVersion(), kNumerosVersionAffichage, 0,
                                                           info->GetProduit(), info->GetGenreApplication());
      ligne.NomPoste = info->GetNomPoste();
      ligne.ConnexionDirecte = info->GetConnexionDirecte();
      ligne.IdentifiantPasserelle = info->GetIdentifiantPasserelle();
      lignes.push_back(std::move(ligne));
    } else if (http && ClientHttpListe(session.get())) {
      TypeAffichageSession ligne = LigneCommune(session.get());
      ligne.NomEspace = Information<IInformationsSessionClientHttp>(session.get())->GetNomEspace();
      lignes.push_back(std::move(ligne));
    }
  }
  return lignes;
}

// Groups by the pair of texts; the map keeps the pairs sorted, so the result is ordered by
// product, then by space.
std::vector<TypeDecompteSurveillanceSessions> TGestionSessionsUtilisateurs::GetDecompteSurveillanceSessions() {
  std::map<std::pair<QString, QString>, TypeDecompteSurveillanceSessions> groupes;
  const auto compter = [&groupes](const QString& produit, const QString& espace, bool clientLourd) {
    // The first session of a pair creates the record with Nombre 0 and the increment makes it 1;
    // two more sessions of that pair bring it to 3.
    auto [it, nouveau] = groupes.try_emplace({produit, espace});
    if (nouveau) it->second = TypeDecompteSurveillanceSessions{produit, espace, clientLourd, 0};
    ++it->second.Nombre;
  };
  for (const auto& [id, session] : FSessions) {
    if (ClientExecutableCompte(session.get())) {
      const auto info = Information<IInformationsSessionClientExecutable>(session.get());
      // Of the applications that Compteur knows, GAI_Client alone is grouped here; a relay or a
      // server enters this branch and adds nothing.
      if (info->GetGenreApplication() == GAI_Client)
        compter(TexteProduitOrvane(info->GetProduit()), LibelleModeDeLogin(info->GetModeDeLogin()), true);
    } else if (ClientHttpListe(session.get())) {
      // The product is the one of this manager's own FInformation, and the name of the space takes
      // the place that the login mode has for executable clients.
      compter(TexteProduitOrvane(FInformation->Produit()),
              Information<IInformationsSessionClientHttp>(session.get())->GetNomEspace(), false);
    }
  }
  std::vector<TypeDecompteSurveillanceSessions> resultat;
  resultat.reserve(groupes.size());
  for (auto& [cle, groupe] : groupes) resultat.push_back(std::move(groupe));
  return resultat;
}

}  // namespace orvane
