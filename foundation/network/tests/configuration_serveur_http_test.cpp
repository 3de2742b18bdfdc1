/*
 * Exercises the administration of HTTP URL reservations and certificate bindings on a store that
 * the tests fill themselves. A test creates entries through TAdminConfigHttp, lists or looks them
 * up, then deletes them, and compares the French error texts word for word, system error code
 * included. The expected counts are exact, so a test relies on starting from an empty store.
 * Sorting and turning access rights into readable text are static functions, tested without the
 * fixture. The last two tests change the surroundings, the store's owner and a global switch,
 * before opening a new configuration object.
 */
#include "foundation/network/configuration_serveur_http.h"

#include "foundation/crypto/magasin_certificats.h"
#include "testing/certificats_essai.h"
#include "foundation/base/erreurs_systeme.h"
#include "foundation/systeme/informations_systeme.h"
#include "platform/dossiers/store_http.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/exceptions_essai.h"

#include <gtest/gtest.h>

#include <QFile>

#include <unistd.h>

#include <cerrno>

namespace orvane {
namespace {

using test::Emettre;
using test::MessageDe;
using test::Options;
using test::TCertificatEssai;

// Builds a reservation as a caller would hand it in. The default rights let the built-in Users
// group listen, which the tests read back as "BUILTIN\Utilisateurs peut écouter".
TypeReservationUrl Reservation(const QString& prefixe, const QString& sddl = u"D:(A;;GX;;;BU)"_qs) {
  TypeReservationUrl r;
  r.PrefixeUrl = prefixe;
  r.Sddl = sddl;
  // The result is not looked at: PrefixeUrl keeps the raw text whether or not it parses, which the
  // ftp case needs to reach the creation call.
  r.PrefixeUrlDecompose.TrySetUrlComplete(prefixe);
  return r;
}

TypeLiaisonCertificat Liaison(const char* adresse, uint16_t famille, const TypeEmpreinteSha1& empreinte,
                              const QString& hote = QString()) {
  TypeLiaisonCertificat l;
  ChaineEnAdresseWinsock(l.MasqueReseau, famille, QString::fromLatin1(adresse));
  l.Hote = hote;
  l.Sha1Certificat = empreinte;
  l.AppId = TGUID::Parse("{12345678-1234-1234-1234-123456789ABC}");
  return l;
}

class ConfigurationServeurHttp : public testing::Test {
 protected:
  // gtest builds a new fixture for each test, so these roots are renewed every time and no entry
  // passes from one test to the next.
  test::TRacinesTemporaires racines_;
};

TEST_F(ConfigurationServeurHttp, ReservationsEtLeursMessages) {
  TAdminConfigHttp config;
  EXPECT_FALSE(config.AccesRefuse());
  EXPECT_TRUE(config.HttpInitializeOk());
  ASSERT_NO_THROW(config.CreerReservation(Reservation(u"http://+:80/Orvane/"_qs)));
  // The prefix is given without its final slash and the message names it with one: creation
  // completes the prefix before comparing, so both spellings are the same reservation.
  EXPECT_EQ(MessageDe([&] { config.CreerReservation(Reservation(u"http://+:80/Orvane"_qs)); }),
            u"Le préfixe d'URL http://+:80/Orvane/ est déjà réservé."_qs);
  // The same host, port and path under the other scheme also collide, and the message names the
  // prefix already in place.
  EXPECT_EQ(MessageDe([&] { config.CreerReservation(Reservation(u"https://+:80/Orvane/"_qs)); }),
            u"Le prefixe d'URL https://+:80/Orvane/ ne peut pas être réservé car le préfixe http://+:80/Orvane/ est "
            "déjà réservé."_qs);
  // A scheme other than http or https is refused with EINVAL, the message being made of the
  // prefix, the code and the system's text for it.
  EXPECT_EQ(MessageDe([&] { config.CreerReservation(Reservation(u"ftp://+:80/"_qs)); }),
            Format(SReservationPrefixeEchouee, {u"ftp://+:80/"_qs, EINVAL, TexteSysteme(EINVAL)}));
  EXPECT_EQ(MessageDe([&] { config.SupprimerReservation(Reservation(u"http://+:81/"_qs)); }),
            Format(SSuppressionReservationEchouee, {u"http://+:81/"_qs, ENOENT, TexteSysteme(ENOENT)}));

  // Unlike creation, this lookup does not add the final slash, so the caller has to pass the
  // complete prefix.
  EXPECT_TRUE(config.PrefixeUrlDejaReserve(u"http://+:80/Orvane/"_qs));
  EXPECT_FALSE(config.PrefixeUrlDejaReserve(u"http://+:80/Orvane"_qs));
  TypeReservationUrl cherchee;
  // The search ignores case in both scheme and path. It fills the same object with the rights and
  // the split URL of the entry it finds.
  cherchee.PrefixeUrl = u"HTTP://+:80/orvane/"_qs;
  ASSERT_TRUE(config.ChercherReservationParPrefixe(cherchee));
  EXPECT_EQ(cherchee.Sddl, u"D:(A;;GX;;;BU)"_qs);
  EXPECT_EQ(cherchee.PrefixeUrlDecompose.NomServeur, u"+"_qs);
  EXPECT_EQ(cherchee.PrefixeUrlDecompose.PortTcp, 80);

  const std::vector<TypeReservationUrl> liste = config.ListerReservationsUrl();
  ASSERT_EQ(liste.size(), 1u);
  EXPECT_EQ(config.DroitsEnClair(liste, false), QStringList{u"BUILTIN\\Utilisateurs peut écouter"_qs});
  // A listed entry can be handed straight back for deletion.
  config.SupprimerReservation(liste[0]);
  EXPECT_TRUE(config.ListerReservationsUrl().empty());
}

// A suite name of its own, since gtest does not let TEST and TEST_F share one.
TEST(ConfigurationServeurHttpTri, OrdreDesReservations) {
  const QStringList prefixes = {
      u"http://*:80/"_qs,       u"http://serveur:80/"_qs, u"https://*:443/"_qs,
      u"http://+:8080/"_qs,     u"https://+:443/b/"_qs,   u"http://+:80/"_qs,
      u"https://Autre:443/"_qs, u"https://+:443/a/"_qs,   u"http://abc:81/"_qs,
  };
  std::vector<TypeReservationUrl> reservations;
  for (const QString& p : prefixes) reservations.push_back(Reservation(p));
  TAdminConfigHttp::TrierListeReservationsUrl(reservations);
  QStringList triees;
  for (const TypeReservationUrl& r : reservations) triees << r.PrefixeUrl;
  // The expected order is https before http, then the host: + first, named hosts by name, * last.
  // The host counts before the port, so abc:81 comes before serveur:80; for one host the port
  // decides, 80 before 8080, and then the path, /a/ before /b/.
  EXPECT_EQ(triees, (QStringList{u"https://+:443/a/"_qs, u"https://+:443/b/"_qs, u"https://Autre:443/"_qs,
                                 u"https://*:443/"_qs, u"http://+:80/"_qs, u"http://+:8080/"_qs, u"http://abc:81/"_qs,
                                 u"http://serveur:80/"_qs, u"http://*:80/"_qs}));
}

TEST_F(ConfigurationServeurHttp, TextesDesLiaisons) {
  const TCertificatEssai serveur = Emettre(Options().Cn(u"serveur.exemple"_qs).Eku("serverAuth"), nullptr);
  IPtr<ICertificat> certificat = serveur.AvecCle();
  // The binding holds nothing but a fingerprint, so the certificate has to be in the MY store for
  // its name to be found.
  OuvrirMagasinCertificats(u"MY"_qs, true)->Ajouter(certificat.get(), QString());
  const TypeEmpreinteSha1 present = certificat->EmpreinteSha1();
  TypeEmpreinteSha1 absent;
  // Twenty bytes of 0xAB, the fingerprint of no stored certificate, which the last check expects
  // written out as "AB" twenty times.
  absent.Valeur.fill(0xAB);

  struct Cas {
    const char* nom;
    TypeLiaisonCertificat liaison;
    QString hote;
    QString port;
  };
  TypeLiaisonCertificat autreFamille = Liaison("0.0.0.0:443", kFamilleIPv4, present);
  // Family 99 is neither IPv4 nor IPv6, so the binding gets the text for an invalid mask and an
  // empty port.
  autreFamille.MasqueReseau.DefinirFamille(99);
  const std::vector<Cas> cas = {
      {"défaut IPv4", Liaison("0.0.0.0:443", kFamilleIPv4, present), u"Hôte par défaut pour IP v4"_qs, u"443"_qs},
      {"adresse IPv4", Liaison("192.168.1.10:8443", kFamilleIPv4, present), u"Masque réseau IP v4 : 192.168.1.10"_qs,
       u"8443"_qs},
      {"défaut IPv6", Liaison("[::]:443", kFamilleIPv6, present), u"Hôte par défaut pour IP v6"_qs, u"443"_qs},
      {"adresse IPv6", Liaison("[fe80::1]:444", kFamilleIPv6, present), u"Masque réseau IP v6 : fe80::1"_qs, u"444"_qs},
      {"nom d'hôte", Liaison("0.0.0.0:443", kFamilleIPv4, present, u"www.exemple.fr"_qs), u"www.exemple.fr"_qs,
       u"443"_qs},
      {"autre famille", autreFamille, u"Masque réseau invalide"_qs, QString()},
  };
  // Taken by copy because computing the display fields writes into the binding, and the table is
  // const.
  for (Cas c : cas) {
    SCOPED_TRACE(c.nom);
    c.liaison.MajChampsCalcules();
    EXPECT_EQ(c.liaison.StrHote, c.hote);
    EXPECT_EQ(c.liaison.StrPortTcp, c.port);
    EXPECT_EQ(c.liaison.ObjetCertificat, u"serveur.exemple"_qs);
  }
  TypeLiaisonCertificat perdue = Liaison("0.0.0.0:443", kFamilleIPv4, absent);
  perdue.MajChampsCalcules();
  EXPECT_EQ(perdue.ObjetCertificat, u"Certificat introuvable "_qs + u"AB"_qs.repeated(20));
}

TEST_F(ConfigurationServeurHttp, LiaisonsCreeesListeesSupprimees) {
  TypeEmpreinteSha1 empreinte;
  empreinte.Valeur.fill(0x11);
  TAdminConfigHttp config;
  TypeLiaisonCertificat adresse = Liaison("0.0.0.0:443", kFamilleIPv4, empreinte);
  // Same address, port and certificate as the binding above; the host name alone tells them apart,
  // and both must be accepted.
  TypeLiaisonCertificat hote = Liaison("0.0.0.0:443", kFamilleIPv4, empreinte, u"www.exemple.fr"_qs);
  config.CreerLiaisonCertificat(adresse);
  config.CreerLiaisonCertificat(hote);
  // Fills ObjetCertificat, which the expected message below is built from.
  adresse.MajChampsCalcules();
  EXPECT_EQ(MessageDe([&] { config.CreerLiaisonCertificat(adresse); }),
            Format(SCreationLiaisonEchouee, {adresse.ObjetCertificat, EEXIST, TexteSysteme(EEXIST)}));

  // Host-name bindings first.
  std::vector<TypeLiaisonCertificat> liste = config.ListerLiaisonsCertificats();
  ASSERT_EQ(liste.size(), 2u);
  // The list order differs from the order of creation, where the address binding came first.
  EXPECT_EQ(liste[0].Hote, u"www.exemple.fr"_qs);
  EXPECT_EQ(liste[1].StrHote, u"Hôte par défaut pour IP v4"_qs);
  EXPECT_EQ(liste[1].Sha1Certificat, empreinte);
  EXPECT_EQ(liste[1].AppId, adresse.AppId);
  EXPECT_TRUE(liste[1].NomMagasin.isEmpty());

  config.SupprimerLiaisonCertificat(liste[1]);
  EXPECT_EQ(MessageDe([&] { config.SupprimerLiaisonCertificat(liste[1]); }),
            Format(SSuppressionLiaisonEchouee, {liste[1].ObjetCertificat, ENOENT, TexteSysteme(ENOENT)}));
  liste = config.ListerLiaisonsCertificats();
  ASSERT_EQ(liste.size(), 1u);
  EXPECT_EQ(liste[0].Hote, u"www.exemple.fr"_qs);
}

TEST_F(ConfigurationServeurHttp, VerificationDesLiaisonsDUnPort) {
  const TCertificatEssai bon = Emettre(Options().Cn(u"localhost"_qs).Dns({u"localhost"_qs}).Eku("serverAuth"), nullptr);
  // Valid from three days ago until one day ago, in seconds relative to now, hence already
  // expired.
  const TCertificatEssai expire = Emettre(
      Options().Cn(u"ancien"_qs).Eku("serverAuth").Debut(-3 * 86400).Fin(-86400).Serie(QByteArray::fromHex("4004")),
      nullptr);
  IPtr<IMagasinCertificats> my = OuvrirMagasinCertificats(u"MY"_qs, true);
  my->Ajouter(bon.AvecCle().get(), QString());
  my->Ajouter(expire.AvecCle().get(), QString());
  TypeEmpreinteSha1 absent;
  absent.Valeur.fill(0xCD);

  TAdminConfigHttp config;
  // One binding for each port, so that each check below meets a single state: valid, expired, or a
  // certificate that is in no store.
  config.CreerLiaisonCertificat(Liaison("0.0.0.0:443", kFamilleIPv4, bon.SansCle()->EmpreinteSha1()));
  config.CreerLiaisonCertificat(Liaison("0.0.0.0:8443", kFamilleIPv4, expire.SansCle()->EmpreinteSha1()));
  config.CreerLiaisonCertificat(Liaison("[::]:9443", kFamilleIPv6, absent));

  EXPECT_NO_THROW(config.VerifierLiaisonsCertificatsAveclePort(443));
  // A port without a binding is an error as well, with its own message.
  EXPECT_EQ(MessageDe([&] { config.VerifierLiaisonsCertificatsAveclePort(444); }),
            u"Aucune liaison avec un certificat n'a été définie pour le port 444."_qs);
  EXPECT_EQ(MessageDe([&] { config.VerifierLiaisonsCertificatsAveclePort(9443); }),
            u"La liaison pour Hôte par défaut pour IP v6:9443 est invalide : Le certificat est introuvable."_qs);
  // Just the start is compared, since the text goes on with validity dates that change from run to
  // run.
  EXPECT_TRUE(MessageDe([&] { config.VerifierLiaisonsCertificatsAveclePort(8443); })
                  .startsWith(u"La liaison pour Hôte par défaut pour IP v4:8443 est invalide : Le certificat n'est "
                              "valide que du "_qs));
}

TEST(ConfigurationServeurHttpDroits, SddlEnClair) {
  struct Cas {
    QString sddl;
    QString texte;
  };
  // GX reads as listen, GW as delegate, GA as both and GR as read, with a wording of its own for
  // denials. Entries are joined by CR LF, and an account without a known name keeps its SID. An
  // SDDL without a D: part means no rights, NO_ACCESS_CONTROL means unlimited ones, and text that
  // cannot be put into words gives an empty string.
  const std::vector<Cas> cas = {
      {u"D:(A;;GX;;;BU)"_qs, u"BUILTIN\\Utilisateurs peut écouter"_qs},
      {u"D:(A;;GR;;;WD)(D;;GW;;;BU)"_qs, u"Tout le monde peut lire\r\nBUILTIN\\Utilisateurs ne peut pas déléguer"_qs},
      {u"D:(D;;GA;;;S-1-5-21-1-2-3-1001)"_qs, u"S-1-5-21-1-2-3-1001 ne peut ni écouter, ni déléguer"_qs},
      {u"D:(A;;GA;;;NS)"_qs, u"AUTORITE NT\\SERVICE RÉSEAU peut écouter et déléguer"_qs},
      {u"D:(D;;GX;;;BA)"_qs, u"BUILTIN\\Administrateurs ne peut pas écouter"_qs},
      // Execute and write in one mask: no such text.
      {u"D:(A;;GXGW;;;BU)"_qs, QString()},
      {u"D:(A;;0x1F01FF;;;BU)"_qs, QString()},
      {u"D:NO_ACCESS_CONTROL"_qs, u"Droits illimités"_qs},
      {u"O:BA"_qs, u"Aucun droit"_qs},
      {u"D:"_qs, QString()},
      {u"n'importe quoi"_qs, QString()},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(TAdminConfigHttp::SddlEnClair(c.sddl, false), c.texte) << c.sddl.toStdString();
    // With true, the raw SDDL follows after a blank line even when the readable text is empty:
    // "D:" gives "\r\n\r\nSDDL : D:".
    EXPECT_EQ(TAdminConfigHttp::SddlEnClair(c.sddl, true), c.texte + u"\r\n\r\nSDDL : "_qs + c.sddl)
        << c.sddl.toStdString();
  }
}

TEST_F(ConfigurationServeurHttp, SansDroitDeModifier) {
  {
    // Creates the store and one reservation as the current user; the inner block closes the object
    // before the file changes owner.
    TAdminConfigHttp proprietaire;
    proprietaire.CreerReservation(Reservation(u"http://+:80/"_qs));
  }
  if (geteuid() != 0) GTEST_SKIP() << "giving the store to another user needs root";
  // Root could still write to this file, so the refusal expected below has to come from who owns
  // it.
  ASSERT_EQ(chown(QFile::encodeName(plateforme::FichierStoreHttp()).constData(), 65534, 65534), 0);
  TAdminConfigHttp config;
  EXPECT_TRUE(config.AccesRefuse());
  // Reading goes on working without the right to modify.
  EXPECT_EQ(config.ListerReservationsUrl().size(), 1u);
  EXPECT_EQ(MessageDe([&] { config.CreerReservation(Reservation(u"http://+:81/"_qs)); }),
            Format(SReservationPrefixeEchouee, {u"http://+:81/"_qs, EACCES, TexteSysteme(EACCES)}));
  // The reservation does exist, so EACCES rather than ENOENT shows that the right is checked.
  EXPECT_EQ(MessageDe([&] { config.SupprimerReservation(Reservation(u"http://+:80/"_qs)); }),
            Format(SSuppressionReservationEchouee, {u"http://+:80/"_qs, EACCES, TexteSysteme(EACCES)}));
}

TEST_F(ConfigurationServeurHttp, SansServeurHttp) {
  {
    TAdminConfigHttp proprietaire;
    proprietaire.CreerReservation(Reservation(u"http://+:80/"_qs));
  }
  // A reference to settings shared by the process: a change made here lasts beyond this test
  // unless it is undone.
  TypeRestrictionsApiWindows& restrictions = RestrictionsApiWindows();
  const bool avant = restrictions.SansSupportHttpApi;
  restrictions.SansSupportHttpApi = true;
  {
    // Lives entirely while the switch is on, and is destroyed before the old value comes back.
    TAdminConfigHttp config;
    EXPECT_TRUE(config.SansSupportHttpApi());
    EXPECT_FALSE(config.HttpInitializeOk());
    // The reservation made above is in the store, yet the list comes back empty rather than
    // raising an error.
    EXPECT_TRUE(config.ListerReservationsUrl().empty());
    EXPECT_TRUE(config.ListerLiaisonsCertificats().empty());
    EXPECT_NO_THROW(config.Deconnecter());
  }
  // The checks above are EXPECT and not ASSERT, so a failed one still reaches this line.
  restrictions.SansSupportHttpApi = avant;
}

}  // namespace
}  // namespace orvane
