/*
 * Checks which sessions a manager puts in its display lists, counts and searches, and what a
 * displayed line carries. The fixture registers an application session and sixteen numbered ones,
 * varied so that each rule of selection has a session to keep or to leave out. One test puts a
 * table of questions to that manager and compares the answers as texts; the other reads two lines
 * field by field. A session's number serves as both its identifier and its user, so an answer such
 * as "12 13 14" names the sessions directly.
 */
#include "sessions/decomptes_sessions.h"

#include "application/identite/information_application_programme.h"
#include "sessions/gestion_sessions_utilisateurs.h"
#include "sessions/tests/sessions_essai.h"

#include <gtest/gtest.h>

#include <functional>

namespace orvane {
namespace {

using test::sessions::Id;
using test::sessions::TInstanciateurEssai;

// One manager holding a session of every kind that the lists take or leave.
class DecomptesSessionsTest : public ::testing::Test {
 protected:
  DecomptesSessionsTest() {
    // Has to precede the creations below: a session for which no registered instantiator gives an
    // identity is refused with an exception.
    gestion->AjouterInstanciateurQui(IPtr<IInstanciateurQui>(Creer<TInstanciateurEssai>(0x0F)).get());
    gestion->CreerSessionApplicative();
    Client(1, GAI_Client, Id(100), TypeModeDeLogin::ML_ModeEnseignant);
    Client(2, GAI_Client, Id(100), TypeModeDeLogin::ML_ModeEnseignant, POV_BRELCAM);
    Client(3, GAI_Client, Id(101), TypeModeDeLogin::ML_VieScolaire);
    Client(4, GAI_ServeurDonnees, Id(102));
    Client(5, GAI_Relais, Id(102));
    Client(6, GAI_ServeurHttp, Id(102));
    Client(7, GAI_ServiceWeb, Id(102));
    Client(8, GAI_ClientEchangeData, Id(102));
    Client(9, GAI_Monoposte, Id(102));  // a kind not counted
    Client(10, GAI_Client, TGUID());    // a console's own session: no peer
    Client(11, GAI_Client, Id(103), TypeModeDeLogin::ML_ModeAdministratif, POV_VELMO, true);  // local client
    // Two sessions share one space so that the grouped count has a group above one: 12 and 13 give
    // "Espace Professeurs" 2, while 14 gives "Espace Parents" 1.
    Http(12, 4, u"Espace Professeurs"_qs);
    Http(13, 4, u"Espace Professeurs"_qs);
    Http(14, 4, u"Espace Parents"_qs);
    Http(15, 3, u"Espace Parents"_qs);  // another category
    gestion->CreerSessionApi(Id(16), 0, 16, {});
  }

  void Client(uint8_t n, TypeGenreApplicationOrvane genre, const TGUID& interlocuteur,
              TypeModeDeLogin mode = TypeModeDeLogin::ML_ModeAdministratif, TypeProduitOrvane produit = POV_VELMO,
              bool local = false) {
    // Only session 3 is created as a direct connection (n == 3), which is what the test of the
    // fields looks for. The final false leaves the current session alone, so the order of these
    // creations has no effect on it.
    gestion->CreerSessionClientExecutable(produit, genre, TypeVersion{2024, 1}, u"poste"_qs + QString::number(n),
                                          n == 3, Id(50), local, Id(n), interlocuteur, nullptr, 3,
                                          TypeStatutConnexion::AutoriseConsult, 0, n, 0, mode, false);
  }
  void Http(uint8_t n, uint8_t categorie, const QString& espace) {
    gestion->CreerSessionClientHttp(Id(n), Id(104), nullptr, 3, TypeStatutConnexion::DemandeInvite, 0, n, categorie,
                                    false, espace);
  }
  // Reduces the lines to their users, in the order received, so a comparison checks the order as
  // well as the content.
  static QString Idents(const std::vector<TypeAffichageSession>& lignes) {
    QStringList idents;
    for (const TypeAffichageSession& l : lignes) idents.append(QString::number(l.IdentUtilisateur));
    return idents.join(u' ');
  }
  // Works on the sessions themselves, where the application session has no user number to show:
  // NomSession gives "app" for it, hence the expected "app 16".
  static QString Idents(const std::vector<IPtr<ISessionUtilisateur>>& sessions) {
    QStringList idents;
    for (const auto& s : sessions) idents.append(test::sessions::NomSession(s.get()));
    return idents.join(u' ');
  }

  // Declared before gestion because members are initialised in the order of their declaration and
  // gestion's initialiser reads this pointer. Its product, POV_VELMO, is also the one under which
  // the application and API sessions are found in the "existe" case.
  IPtr<IInformationApplication> identite{Creer<TInformationApplication>(
      u"VELMO"_qs, POV_VELMO, GAI_AdminServeurDonnees, TypeVersion{2024, 0, 3, 1}, win64, FRANCE, SEN_Aucune)};
  IPtr<TGestionSessionsUtilisateurs> gestion{Creer<TGestionSessionsUtilisateurs>(
      identite.get(), CreerGestionSessionCourante().get(),
      IPtr<INotifieurChangementSession>(Creer<TNotifieurChangementSession>()).get(), nullptr,
      std::vector<IPtr<IAbonneGestionCachesSessions>>{}, nullptr, nullptr)};
};

TEST_F(DecomptesSessionsTest, ListesEtDecomptes) {
  struct Cas {
    const char* nom;
    std::function<QString(TGestionSessionsUtilisateurs&)> question;
    const char* reponse;
  };
  // Builds the mask that GetSessions takes, one bit for each kind, joined by OR. The display lists
  // take a set of filters instead.
  const auto bits = [](std::initializer_list<TypeGenreSession> genres) {
    uint8_t b = 0;
    for (TypeGenreSession g : genres) b |= BitGenreSession(g);
    return b;
  };
  // The executables list stops at 8: 9 is of a kind not counted, 10 has no peer and 11 is a local
  // client. GetSessions applies none of these exclusions and returns 1 to 11. In the same way 15,
  // of category 3, is missing from the HTTP list, and an empty set of filters selects nothing
  // rather than everything.
  const Cas cas[] = {
      {"executables",
       [](auto& g) { return Idents(g.GetAffichageSessions({TypeFiltreAffSession::FAS_ClientExecutable})); },
       "1 2 3 4 5 6 7 8"},
      {"http", [](auto& g) { return Idents(g.GetAffichageSessions({TypeFiltreAffSession::FAS_ClientHttp})); },
       "12 13 14"},
      {"les_deux",
       [](auto& g) {
         return Idents(g.GetAffichageSessions(
             {TypeFiltreAffSession::FAS_ClientExecutable, TypeFiltreAffSession::FAS_ClientHttp}));
       },
       "1 2 3 4 5 6 7 8 12 13 14"},
      {"filtre_vide", [](auto& g) { return Idents(g.GetAffichageSessions({})); }, ""},
      {"sessions_clients", [bits](auto& g) { return Idents(g.GetSessions(bits({GS_ClientExecutable}))); },
       "1 2 3 4 5 6 7 8 9 10 11"},
      {"sessions_app_et_api",
       [bits](auto& g) {
         return Idents(g.GetSessions(bits({GS_Applicative, GS_Api})));
       },
       "app 16"},
      {"decompte",
       [](auto& g) {
         // Sessions 1, 2 and 3 make the three heavy clients; 10 and 11 are GAI_Client too but stay
         // out, as they do in the display list. Sessions 4 to 8 give one to each of the other
         // counters.
         const TypeDecompteSessions d = g.GetDecompteSessions();
         // Each arg call fills the lowest-numbered marker left, so the calls must keep the order
         // of %1 to %6.
         return QString(u"lourds %1 http %2 web %3 echange %4 relais %5 serveurs %6"_qs)
             .arg(d.NbClientsLourd)
             .arg(d.NbServeursHttp)
             .arg(d.NbServicesWeb)
             .arg(d.NbClientsEchangeData)
             .arg(d.NbRelais)
             .arg(d.NbServeurs);
       },
       "lourds 3 http 1 web 1 echange 1 relais 1 serveurs 1"},
      {"surveillance",
       [](auto& g) {
         QStringList groupes;
         // Groups are told apart by product, space and heavy or HTTP: sessions 1 and 2 have the
         // same mode but different products, so they give two groups of one. The expected text
         // also fixes their order, by product and then by space.
         for (const TypeDecompteSurveillanceSessions& d : g.GetDecompteSurveillanceSessions())
           groupes.append(d.Produit + u'/' + d.Espace + u'/' + (d.ClientLourd ? u"lourd"_qs : u"http"_qs) + u'/' +
                          QString::number(d.Nombre));
         return groupes.join(u", "_qs);
       },
       "BRELCAM/Enseignant/lourd/1, VELMO/Enseignant/lourd/1, VELMO/Espace Parents/http/1, "
       "VELMO/Espace Professeurs/http/2, VELMO/Vie Scolaire/lourd/1"},
      {"existe",
       [](auto& g) {
         QStringList r;
         // The first call matches session 1 on all its arguments. The next two change one argument
         // each, the product and then 255 into 0, and each change is enough to find nothing.
         r.append(QString::number(g.ExisteSession(GS_ClientExecutable, POV_VELMO, GAI_Client, 255, 1)));
         r.append(QString::number(g.ExisteSession(GS_ClientExecutable, POV_BRELCAM, GAI_Client, 255, 1)));
         r.append(QString::number(g.ExisteSession(GS_ClientExecutable, POV_VELMO, GAI_Client, 0, 1)));
         // Session 15 is found here although the HTTP display list leaves it out: the search does
         // not apply the category rule.
         r.append(QString::number(g.ExisteSession(GS_ClientHttp, POV_NONASSIGNE, GAI_Monoposte, 255, 15)));
         // CreerSessionApi receives no product, yet the search tells products apart: user 16 is
         // found under POV_VELMO and not under POV_BRELCAM.
         r.append(QString::number(g.ExisteSession(GS_Api, POV_VELMO, GAI_Monoposte, 255, 16)));
         r.append(QString::number(g.ExisteSession(GS_Api, POV_BRELCAM, GAI_Monoposte, 255, 16)));
         r.append(QString::number(g.ExisteSession(GS_Applicative, POV_VELMO, GAI_AdminServeurDonnees, 255, 0)));
         return r.join(u' ');
       },
       "1 0 0 1 1 0 1"},
  };
  // The questions only read, so all the cases can share one manager; the case's name is printed
  // when an answer differs.
  for (const Cas& c : cas) EXPECT_EQ(c.question(*gestion), QString::fromUtf8(c.reponse)) << c.nom;
}

TEST_F(DecomptesSessionsTest, ChampsDesLignes) {
  const auto lignes =
      gestion->GetAffichageSessions({TypeFiltreAffSession::FAS_ClientExecutable, TypeFiltreAffSession::FAS_ClientHttp});
  // Index 2 is user 3 only because the lines come in the order 1, 2, 3; a new session that sorts
  // before it would shift this line.
  const TypeAffichageSession& client = lignes[2];  // user 3: direct, with a gateway
  EXPECT_EQ(client.IdSession, Id(3));
  EXPECT_EQ(client.IdInterlocuteur, Id(101));
  EXPECT_EQ(client.NomPoste, u"poste3"_qs);
  EXPECT_TRUE(client.ConnexionDirecte);
  EXPECT_EQ(client.IdentifiantPasserelle, Id(50));
  EXPECT_EQ(client.GenreProduit, POV_VELMO);
  EXPECT_EQ(client.GenreApplication, GAI_Client);
  // The expected text is asked of the same identity object the manager was given, so the test does
  // not fix the format. The next check is needed because two empty texts would also be equal.
  EXPECT_EQ(client.StrVersion, identite->TexteVersionProduit(TypeVersion{2024, 1}, 4, 0, POV_VELMO, GAI_Client));
  EXPECT_FALSE(client.StrVersion.isEmpty());
  EXPECT_EQ(client.Statut, TypeStatutConnexion::AutoriseConsult);
  EXPECT_EQ(client.StrIdentite, u"Admin"_qs);
  EXPECT_EQ(client.GetGenreIndividuGUC, 255);
  EXPECT_TRUE(client.NomEspace.isEmpty());
  // The last line is 14 and not 15, which its category excludes. The fields that belong to
  // executables, such as the workstation, version and gateway, stay empty on an HTTP line, just as
  // the space is empty on an executable's line.
  const TypeAffichageSession& http = lignes.back();  // user 14
  EXPECT_EQ(http.IdentUtilisateur, 14u);
  EXPECT_EQ(http.NomEspace, u"Espace Parents"_qs);
  EXPECT_EQ(http.Statut, TypeStatutConnexion::DemandeInvite);
  EXPECT_TRUE(http.NomPoste.isEmpty());
  EXPECT_TRUE(http.StrVersion.isEmpty());
  EXPECT_EQ(http.IdentifiantPasserelle, TGUID());
}

}  // namespace
}  // namespace orvane
