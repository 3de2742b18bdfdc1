#include "console/distance/accords_liaison_tcp_distante.h"

#include "application/parametres/persistance_parametres_applicatif.h"
#include "console/distance/instanciateur_point_dattache.h"
#include "console/tests/instanciateur_point_dattache_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

namespace orvane {
namespace {

// 192.0.2.10 in network order: the machine's own address of the table.
uint32_t AdressePropre() {
  TypeAdresseWinsock a;
  ChaineEnAdresseWinsock(a, kFamilleIPv4, u"192.0.2.10"_qs);
  return a.AdresseIPv4Reseau();
}

// A question that records what it is asked and answers from its script.
struct TQuestionEssai {
  QStringList Posees;
  bool Reponse = true;
  TAccordsLiaisonTcpDistante::TQuestion Fonction() {
    return [this](const QString& texte, const QString& titre) {
      Posees << titre + u'|' + texte;
      return Reponse;
    };
  }
};

// Each kind of address, and whether a login over it asks before the
// password leaves: a local socket, loopback and this machine's own
// addresses never ask; any other address asks, and so does one not known yet.
TEST(AccordsLiaisonTcpDistante, LesGenresDAdresseEtLaQuestion) {
  struct Cas {
    const char* nom;
    QString adresse;
    TypeLiaisonServeur liaison;
  };
  const Cas cas[] = {
      {"socket local", QString(), TypeLiaisonServeur::Locale},
      {"127.0.0.1", u"127.0.0.1:8191"_qs, TypeLiaisonServeur::TcpPoste},
      {"127.8.9.10", u"127.8.9.10:8191"_qs, TypeLiaisonServeur::TcpPoste},
      {"::1", u"[::1]:8191"_qs, TypeLiaisonServeur::TcpPoste},
      {"::ffff:127.0.0.1", u"[::ffff:127.0.0.1]:8191"_qs, TypeLiaisonServeur::TcpPoste},
      {"adresse propre du poste", u"192.0.2.10:8191"_qs, TypeLiaisonServeur::TcpPoste},
      {"adresse propre en IPv6", u"[::ffff:192.0.2.10]:8191"_qs, TypeLiaisonServeur::TcpPoste},
      {"adresse distante", u"198.51.100.7:8191"_qs, TypeLiaisonServeur::TcpDistante},
      {"voisine de l'adresse propre", u"192.0.2.11:8191"_qs, TypeLiaisonServeur::TcpDistante},
      {"128.0.0.1", u"128.0.0.1:8191"_qs, TypeLiaisonServeur::TcpDistante},
      {"adresse IPv6 distante", u"[2001:db8::1]:8191"_qs, TypeLiaisonServeur::TcpDistante},
      {"::2", u"[::2]:8191"_qs, TypeLiaisonServeur::TcpDistante},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    IPtr<test::TInstanciateurAdresseEssai> fabrique(Creer<test::TInstanciateurAdresseEssai>(c.adresse));
    const TypeLiaisonServeur liaison = GenreLiaisonServeur(fabrique.get(), {AdressePropre()});
    EXPECT_EQ(liaison, c.liaison);
    TQuestionEssai question;
    TAccordsLiaisonTcpDistante accords(nullptr);
    question.Reponse = false;
    EXPECT_EQ(accords.AccepterLogin(liaison, u"srv1:8191"_qs, question.Fonction()),
              c.liaison != TypeLiaisonServeur::TcpDistante);
    EXPECT_EQ(question.Posees.size(), c.liaison == TypeLiaisonServeur::TcpDistante ? 1 : 0);
  }
  EXPECT_EQ(GenreLiaisonServeur(nullptr, {}), TypeLiaisonServeur::Locale);
}

// The TCP factory tells the address it was given, or the one its name last
// resolved to; before any resolution the address is unknown, hence remote.
TEST(AccordsLiaisonTcpDistante, LaFabriqueTCPDitLAdresseResolue) {
  QString resolue = u"198.51.100.7"_qs;
  const auto resolution = [&](const QString&, const QString& service) {
    TypeAdresseWinsock a;
    ChaineEnAdresseWinsock(a, kFamilleIPv4, resolue + u':' + service);
    return TypeTableauAdressesWinsock{a};
  };
  IPtr<TInstanciateurPointDAttacheSocket> fabrique(
      Creer<TInstanciateurPointDAttacheSocket>(TypeAdresseWinsock{}, u"srv1"_qs, u"8191"_qs, resolution));
  EXPECT_EQ(GenreLiaisonServeur(fabrique.get(), {}), TypeLiaisonServeur::TcpDistante);
  resolue = u"127.0.0.1"_qs;
  ASSERT_TRUE(fabrique->CreerPointDAttache());
  EXPECT_EQ(GenreLiaisonServeur(fabrique.get(), {}), TypeLiaisonServeur::TcpPoste);
  TypeAdresseWinsock a;
  ASSERT_TRUE(fabrique->AdresseTcp(a));
  EXPECT_EQ(CleServeurLiaisonTcp(u" SRV1.Ecole.fr "_qs, a), u"srv1.ecole.fr:8191"_qs);
  EXPECT_EQ(CleServeurLiaisonTcp(QString(), a), u"127.0.0.1:8191"_qs);
  EXPECT_EQ(CleServeurLiaisonTcp(u"2001:db8::1"_qs, a), u"[2001:db8::1]:8191"_qs);
  EXPECT_EQ(CleServeurLiaisonTcp(QString(), TypeAdresseWinsock{}), QString());

  IPtr<IInstanciateurPointDAttache> tube(Creer<TInstanciateurPointDAttacheTubeNomme>(u"Orvane\\Serveur"_qs));
  EXPECT_EQ(GenreLiaisonServeur(tube.get(), {}), TypeLiaisonServeur::Locale);
}

// Going on is kept per server in the settings file and read back by a new
// store over it; stopping keeps nothing, so the question comes again.
// Without settings every login asks.
TEST(AccordsLiaisonTcpDistante, LeChoixEstGardeParServeurDansLesParametres) {
  test::TRacinesTemporaires racines;
  const QString fichier = racines.Racine() + u"/AdminServeur.xcfg"_qs;
  const auto parametres = [&] {
    return IPtr<IPersistanceParametresApplicatif>(Creer<TPersistanceParametresApplicatif>(fichier, nullptr, u"1.0"_qs));
  };
  const QString srv1 = u"srv1.ecole.fr:8191"_qs;
  const QString srv2 = u"srv2.ecole.fr:8191"_qs;
  TQuestionEssai question;
  {
    TAccordsLiaisonTcpDistante accords(parametres().get());
    question.Reponse = false;
    EXPECT_FALSE(accords.AccepterLogin(TypeLiaisonServeur::TcpDistante, srv1, question.Fonction()));
    EXPECT_FALSE(accords.EstAccorde(srv1));
    question.Reponse = true;
    EXPECT_TRUE(accords.AccepterLogin(TypeLiaisonServeur::TcpDistante, srv1, question.Fonction()));
    EXPECT_TRUE(accords.AccepterLogin(TypeLiaisonServeur::TcpDistante, srv1, question.Fonction()));
  }
  const QString texte =
      u"Liaison TCP non protégée|Vers srv1.ecole.fr:8191, le mot de passe traverse le réseau sous une forme qu'un "
      u"observateur peut tester hors ligne : préférez une liaison de confiance, un VPN ou un tunnel SSH vers le port "
      u"du serveur, que la console atteint alors à une adresse locale.\r\nVoulez-vous poursuivre l'identification ?"_qs;
  EXPECT_EQ(question.Posees, (QStringList{texte, texte}));

  // The settings read again, as at the console's next start.
  question.Posees.clear();
  TAccordsLiaisonTcpDistante relus(parametres().get());
  EXPECT_TRUE(relus.EstAccorde(srv1));
  EXPECT_FALSE(relus.EstAccorde(srv2));
  EXPECT_FALSE(relus.EstAccorde(u"srv1.ecole.fr:8192"_qs));
  EXPECT_TRUE(relus.AccepterLogin(TypeLiaisonServeur::TcpDistante, srv1, question.Fonction()));
  EXPECT_TRUE(question.Posees.isEmpty());
  EXPECT_TRUE(relus.AccepterLogin(TypeLiaisonServeur::TcpDistante, srv2, question.Fonction()));
  EXPECT_EQ(question.Posees.size(), 1);
  EXPECT_TRUE(TAccordsLiaisonTcpDistante(parametres().get()).EstAccorde(srv2));
  QFile f(fichier);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The section without the file's indentation.
  const QString contenu = QString::fromUtf8(f.readAll()).remove(u'\t').remove(u'\r').remove(u'\n');
  EXPECT_TRUE(
      contenu.contains(u"<LIAISONSTCPDISTANTES VERSION=\"1\"><SERVEUR>srv1.ecole.fr:8191</SERVEUR>"
                       u"<SERVEUR>srv2.ecole.fr:8191</SERVEUR></LIAISONSTCPDISTANTES>"_qs))
      << contenu.toStdString();

  question.Posees.clear();
  TAccordsLiaisonTcpDistante sansParametres(nullptr);
  EXPECT_TRUE(sansParametres.AccepterLogin(TypeLiaisonServeur::TcpDistante, srv1, question.Fonction()));
  EXPECT_TRUE(sansParametres.AccepterLogin(TypeLiaisonServeur::TcpDistante, srv1, question.Fonction()));
  EXPECT_EQ(question.Posees.size(), 2);
}

}  // namespace
}  // namespace orvane
