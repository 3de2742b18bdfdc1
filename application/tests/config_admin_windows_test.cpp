#include "application/config_systeme/config_admin_windows.h"

#include "application/messages/message_simple.h"
#include "foundation/base/erreurs_systeme.h"
#include "foundation/base/exceptions.h"
#include "foundation/crypto/magasin_certificats.h"
#include "foundation/network/adresses_winsock.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/application_essai.h"
#include "testing/certificats_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <cerrno>
#include <optional>
#include <vector>

namespace orvane {
namespace {

using test::Emettre;
using test::Options;
using test::TCertificatEssai;
using test::TMessagesEnregistres;

TypeReservationUrl Reservation(const QString& prefixe, const QString& sddl = u"D:(A;;GX;;;BU)"_qs) {
  TypeReservationUrl r;
  r.PrefixeUrl = prefixe;
  r.Sddl = sddl;
  r.PrefixeUrlDecompose.TrySetUrlComplete(prefixe);
  return r;
}

// The configuration over temporary roots (its own HTTP store, service table
// and certificate stores), telling the user through a recorder.
class ConfigAdminWindows : public testing::Test {
 protected:
  ConfigAdminWindows() {
    dictionnaire_.AjouterExtension(IPileGestionMessageSimple::IID,
                                   IPtr<IPileGestionMessageSimple>(Creer<TPileGestionMessageSimple>(messages_.get())));
  }

  std::unique_ptr<TConfigAdminWindows> Config(bool administrateur) {
    return std::make_unique<TConfigAdminWindows>(
        administrateur, [](const QString&) { return 0; }, &dictionnaire_);
  }

  static TypeParamConfigAdminWindows Param(TypeAffichagesConfigAdminWindows affichages) {
    TypeParamConfigAdminWindows p;
    p.Affichages = affichages;
    p.Titre = u"Titre"_qs;
    return p;
  }

  QStringList Prefixes() {
    QStringList resultat;
    for (const TypeReservationUrl& r : TAdminConfigHttp().ListerReservationsUrl()) resultat.append(r.PrefixeUrl);
    return resultat;
  }

  test::TRacinesTemporaires racines_;
  TDictionnaireExtensions dictionnaire_;
  IPtr<TMessagesEnregistres> messages_ = Creer<TMessagesEnregistres>();
};

TEST_F(ConfigAdminWindows, DroitsDuDossierEtAvisDeConsultation) {
  const QString consultation = SAdministrateurPourModifierConsultation.Charger();
  struct Cas {
    const char* nom;
    bool administrateur;
    bool avecDossier;
    int32_t code;
    TypeAffichagesConfigAdminWindows affichages;
    bool droitsDemandes;
    std::optional<TypeMessageDiffere> message;  // %1 stands for the folder
  };
  const std::vector<Cas> cas = {
      {"administrateur", true, true, 0, 0, true,
       TypeMessageDiffere{u"Les droits sur le dossier \"%1\" ont été modifiés avec succès"_qs, kMessageSimple}},
      {"succes avant avis", true, true, 0, kAffichagesTous, true,
       TypeMessageDiffere{u"Les droits sur le dossier \"%1\" ont été modifiés avec succès"_qs, kMessageSimple}},
      {"echec", true, true, EACCES, Affichage(cawServices), true,
       TypeMessageDiffere{
           u"Échec de la modification des droits sur le dossier \"%1\" (0x0000000D) : "_qs + TexteSysteme(EACCES),
           kMessageInformation}},
      {"sans dossier", true, false, 0, kAffichagesTous, false, std::nullopt},
      {"utilisateur", false, true, 0, Affichage(cawServices), false, TypeMessageDiffere{consultation, kMessageSimple}},
      {"utilisateur sans onglet", false, true, 0, 0, false, std::nullopt},
  };
  for (const Cas& c : cas) {
    QTemporaryDir racine;
    const QString dossier = racine.path() + u"/a/b"_qs;
    QStringList demandes;
    TConfigAdminWindows config(c.administrateur, [&](const QString& d) {
      demandes.append(d);
      return c.code;
    });
    TypeParamConfigAdminWindows p;
    p.Affichages = c.affichages;
    if (c.avecDossier) p.DossierConfig = dossier;
    EXPECT_EQ(config.AppliquerParametres(p), c.affichages != 0) << c.nom;
    EXPECT_EQ(demandes, c.droitsDemandes ? QStringList{dossier} : QStringList{}) << c.nom;
    EXPECT_EQ(QFileInfo(dossier).isDir(), c.droitsDemandes) << c.nom;
    std::optional<TypeMessageDiffere> attendu = c.message;
    if (attendu && attendu->Texte.contains(u"%1"_qs)) attendu->Texte = attendu->Texte.arg(dossier);
    const std::optional<TypeMessageDiffere> recu = config.PrendreMessageDiffere();
    EXPECT_EQ(recu, attendu) << c.nom << " : " << (recu ? recu->Texte.toStdString() : "(aucun)");
    EXPECT_FALSE(config.PrendreMessageDiffere()) << c.nom;
  }
}

TEST_F(ConfigAdminWindows, LePremierMessageDiffereGagne) {
  TConfigAdminWindows config(true, [](const QString&) { return 0; });
  config.DiffererMessage(u"premier"_qs, kMessageInformation);
  config.DiffererMessage(u"second"_qs, kMessageSimple);
  EXPECT_EQ(config.PrendreMessageDiffere(), (TypeMessageDiffere{u"premier"_qs, kMessageInformation}));
  config.DiffererMessage(u"apres"_qs, kMessageSimple);
  EXPECT_EQ(config.PrendreMessageDiffere(), (TypeMessageDiffere{u"apres"_qs, kMessageSimple}));
}

// The copy of the HTTP settings runs only when asked: the one given, else
// the one the program installed; its failure becomes the deferred message.
TEST_F(ConfigAdminWindows, CopieDeLaConfigurationHttp) {
  QStringList appels;
  const TConfigAdminWindows::TCopierConfigHttp precedente =
      TConfigAdminWindows::InstallerCopieConfigHttp([&] { appels << u"installée"_qs; });
  struct Cas {
    const char* nom;
    bool demandee;
    bool donnee;
    QStringList attendus;
  };
  const Cas cas[] = {
      {"non demandée", false, true, {}},
      {"donnée", true, true, {u"donnée"_qs}},
      {"installée", true, false, {u"installée"_qs}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    appels.clear();
    TypeParamConfigAdminWindows p = Param(0);
    p.ChangerConfigHttpSysteme = c.demandee;
    TConfigAdminWindows::TCopierConfigHttp donnee;
    if (c.donnee) donnee = [&] { appels << u"donnée"_qs; };
    Config(true)->AppliquerParametres(p, nullptr, donnee);
    EXPECT_EQ(appels, c.attendus);
  }
  TConfigAdminWindows::InstallerCopieConfigHttp([] { throw Exception(u"Proxy refusé."_qs); });
  TypeParamConfigAdminWindows p = Param(0);
  p.ChangerConfigHttpSysteme = true;
  const std::unique_ptr<TConfigAdminWindows> config = Config(true);
  config->AppliquerParametres(p);
  EXPECT_EQ(config->PrendreMessageDiffere(), (TypeMessageDiffere{u"Proxy refusé."_qs, kMessageInformation}));
  TConfigAdminWindows::InstallerCopieConfigHttp(precedente);
}

TEST_F(ConfigAdminWindows, ReservationDemandeeParLesParametres) {
  const QString url = u"https://+:8443/Orvane/"_qs;
  struct Cas {
    const char* nom;
    bool administrateur;
    bool dejaReserve;
    TypeAffichagesConfigAdminWindows affichages;
    QString message;
    int32_t genre;
    bool ongletsHttp;  // afterwards
    bool selectionne;
  };
  const QString consultation = SAdministrateurPourModifierConsultation.Charger();
  const std::vector<Cas> cas = {
      {"nouveau", true, false, kAffichagesTous, u"Le préfixe d'URL "_qs + url + u" est maintenant réservé"_qs,
       kMessageSimple, true, true},
      {"deja reserve", true, true, kAffichagesTous, u"Le préfixe d'URL "_qs + url + u" est déjà réservé."_qs,
       kMessageSimple, true, true},
      // Not loaded: reserved again, refused, and the tabs come out to show it.
      {"onglets caches", true, true, Affichage(cawServices), u"Le préfixe d'URL "_qs + url + u" est déjà réservé."_qs,
       kMessageInformation, true, false},
      {"utilisateur, deja reserve", false, true, kAffichagesTous, consultation, kMessageSimple, true, true},
      {"utilisateur, nouveau", false, false, kAffichagesTous, consultation, kMessageInformation, true, false},
  };
  for (const Cas& c : cas) {
    {
      TAdminConfigHttp nettoyage;
      for (const TypeReservationUrl& r : nettoyage.ListerReservationsUrl()) nettoyage.SupprimerReservation(r);
      if (c.dejaReserve) nettoyage.CreerReservation(Reservation(url, u"D:(A;;GA;;;BU)"_qs));
    }
    auto config = Config(c.administrateur);
    TypeParamConfigAdminWindows p = Param(c.affichages);
    p.UrlAReserver = url;
    EXPECT_TRUE(config->AppliquerParametres(p)) << c.nom;
    EXPECT_EQ(config->PrendreMessageDiffere(), (TypeMessageDiffere{c.message, c.genre})) << c.nom;
    EXPECT_EQ(config->OngletsHttpAffiches(), c.ongletsHttp) << c.nom;
    EXPECT_EQ(Prefixes(), c.dejaReserve || c.administrateur ? QStringList{url} : QStringList{}) << c.nom;
    EXPECT_EQ(config->Reservations().size(), Prefixes().size()) << c.nom;
    EXPECT_EQ(config->ReservationSelectionnee().has_value(), c.selectionne) << c.nom;
    // An existing reservation keeps its rights: it is never made again.
    if (c.dejaReserve) {
      EXPECT_EQ(TAdminConfigHttp().ListerReservationsUrl().at(0).Sddl, u"D:(A;;GA;;;BU)"_qs) << c.nom;
    }
    // An https prefix found reserved proposes its port for the bindings.
    EXPECT_EQ(config->PortTcp(), c.selectionne && c.dejaReserve ? 8443 : 443) << c.nom;
  }
}

TEST_F(ConfigAdminWindows, HoteProposeEtActionDeService) {
  auto config = Config(true);
  TypeParamConfigAdminWindows p = Param(0);
  p.HotePourLiaisonSni = u"  Serveur.Exemple.FR "_qs;
  p.ServiceWindows.Action = GASW_Suppression;
  p.ServiceWindows.Identifiant = u"OvAbsent"_qs;
  EXPECT_FALSE(config->AppliquerParametres(p));
  EXPECT_EQ(config->HoteLiaison(), u"serveur.exemple.fr"_qs);
  EXPECT_TRUE(config->LiaisonParHote());
  // The action ran and failed (no such service).
  EXPECT_EQ(messages_->Messages, QStringList{u"3||Veuillez renouveler l'opération plus tard."_qs});
}

TEST_F(ConfigAdminWindows, ListeDesReservations) {
  auto config = Config(true);
  TypeParamConfigAdminWindows p = Param(kAffichagesTous);
  p.FiltreReservations = u"/Orvane"_qs;
  config->AppliquerParametres(p);
  EXPECT_EQ(
      config->ExplicationReservations(),
      u"Il faut réserver un préfixe d'URL pour le serveur HTTP : cela définit les droits d'utiliser certaines URL "
      "pour des utilisateurs, des groupes d'utilisateurs ou des services. Les préfixes d'URL sur fond vert sont "
      "ceux dont le chemin commence par \"/Orvane\".\r\nAttention ! Les modifications effectuées ici affectent "
      "d'autres programmes sur cet ordinateur."_qs);

  int actualisations = 0;
  config->SurActualisation([&] { ++actualisations; });
  config->ReserverPrefixe(u"http://+:80/Orvane/"_qs);
  config->ReserverPrefixe(u"http://+:80/orvane2/"_qs);
  config->ReserverPrefixe(u"http://+:80/Orvane/"_qs);
  EXPECT_EQ(actualisations, 3);
  EXPECT_EQ(messages_->Messages, (QStringList{u"3||Le préfixe d'URL http://+:80/Orvane/ est maintenant réservé"_qs,
                                              u"3||Le préfixe d'URL http://+:80/orvane2/ est maintenant réservé"_qs,
                                              u"0|Titre|Le préfixe d'URL http://+:80/Orvane/ est déjà réservé."_qs}));
  ASSERT_EQ(config->Reservations().size(), 2u);
  ASSERT_EQ(config->DroitsReservations().size(), 2);
  EXPECT_EQ(config->DroitsReservations()[0], u"BUILTIN\\Utilisateurs peut écouter"_qs);
  const size_t orvane = config->Reservations()[0].PrefixeUrl == u"http://+:80/Orvane/" ? 0 : 1;
  // The last prefix reserved is selected; a refusal selects nothing.
  EXPECT_EQ(config->ReservationSelectionnee(), std::optional<size_t>(1 - orvane));
  // Green only for the filtered path (case significant), and only while not selected.
  EXPECT_TRUE(config->ReservationSurFondVert(orvane, false));
  EXPECT_FALSE(config->ReservationSurFondVert(orvane, true));
  EXPECT_FALSE(config->ReservationSurFondVert(1 - orvane, false));
  EXPECT_EQ(config->TexteGlisserReservation(orvane), u"http://+:80/Orvane/"_qs);

  messages_->Messages.clear();
  messages_->Reponses = {kResultatNon, kResultatOui};
  config->SupprimerReservation(orvane);
  EXPECT_EQ(config->Reservations().size(), 2u);
  config->SupprimerReservation(orvane);
  EXPECT_EQ(Prefixes(), QStringList{u"http://+:80/orvane2/"_qs});
  EXPECT_EQ(messages_->Messages,
            (QStringList{u"1|Titre|Confirmez-vous la suppression de la réservation du préfixe d'URL "
                         "http://+:80/Orvane/ ?"_qs,
                         u"1|Titre|Confirmez-vous la suppression de la réservation du préfixe d'URL "
                         "http://+:80/Orvane/ ?"_qs,
                         u"3||La réservation du préfixe d'URL http://+:80/Orvane/ a été supprimée."_qs}));
}

TEST_F(ConfigAdminWindows, EditionDesDroitsDUneReservation) {
  EXPECT_EQ(TConfigAdminWindows::SddlPourEditeur(u"D:(A;;GA;;;BU)(A;;GA;;;SY)"_qs),
            u"D:(A;;GXGW;;;BU)(A;;GXGW;;;SY)"_qs);
  EXPECT_EQ(TConfigAdminWindows::SddlDepuisEditeur(u"D:AR(A;;GXGW;;;BU)"_qs), u"D:(A;;GA;;;BU)"_qs);
  EXPECT_EQ(TConfigAdminWindows::SddlDepuisEditeur(u"D:ARAI(A;;GX;;;BU)"_qs), u"D:AI(A;;GX;;;BU)"_qs);

  TAdminConfigHttp().CreerReservation(Reservation(u"http://+:80/A/"_qs, u"D:(A;;GA;;;BU)"_qs));
  auto config = Config(true);
  config->AppliquerParametres(Param(kAffichagesTous));
  QString recu;
  // Confirmed without change: stored back with GA.
  config->ModifierDroitsReservation(0, [&](const QString& objet, QString& sddl) {
    EXPECT_EQ(objet, u"http://+:80/A/"_qs);
    recu = sddl;
    sddl = u"D:AR"_qs + sddl.mid(2);
    return true;
  });
  EXPECT_EQ(recu, u"D:(A;;GXGW;;;BU)"_qs);
  EXPECT_EQ(TAdminConfigHttp().ListerReservationsUrl().at(0).Sddl, u"D:(A;;GA;;;BU)"_qs);
  // Cancelled: nothing changes.
  config->ModifierDroitsReservation(0, [](const QString&, QString& sddl) {
    sddl = u"D:(A;;GX;;;WD)"_qs;
    return false;
  });
  EXPECT_EQ(TAdminConfigHttp().ListerReservationsUrl().at(0).Sddl, u"D:(A;;GA;;;BU)"_qs);
  // Rights that the store refuses keep the reservation as it was.
  config->ModifierDroitsReservation(0, [](const QString&, QString& sddl) {
    sddl = u"D:(X;;;;;)"_qs;
    return true;
  });
  ASSERT_EQ(TAdminConfigHttp().ListerReservationsUrl().size(), 1u);
  EXPECT_EQ(TAdminConfigHttp().ListerReservationsUrl().at(0).Sddl, u"D:(A;;GA;;;BU)"_qs);
  ASSERT_EQ(messages_->Messages.size(), 1);
  EXPECT_TRUE(messages_->Messages[0].startsWith(u"0|Titre|La réservation du préfixe d'URL http://+:80/A/ a échoué"_qs))
      << messages_->Messages[0].toStdString();
  // With GXGW read back as listen and delegate, the edited rights are stored.
  config->ModifierDroitsReservation(0, [](const QString&, QString& sddl) {
    sddl = u"D:(A;;GX;;;BU)"_qs;
    return true;
  });
  EXPECT_EQ(TAdminConfigHttp().ListerReservationsUrl().at(0).Sddl, u"D:(A;;GX;;;BU)"_qs);
}

class LiaisonsConfigAdminWindows : public ConfigAdminWindows {
 protected:
  void SetUp() override {
    OuvrirMagasinCertificats(u"ROOT"_qs, true)->Ajouter(serveur_.SansCle().get(), QString());
    IPtr<IMagasinCertificats> my = OuvrirMagasinCertificats(u"MY"_qs, true);
    certificat_ = my->Ajouter(serveur_.AvecCle().get(), QString());
  }

  // The bound certificate's key files and their modes.
  std::vector<QFile::Permissions> DroitsCles() {
    std::vector<QFile::Permissions> resultat;
    QDirIterator it(racines_.Racine(), {u"*.key"_qs}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) resultat.push_back(QFile::permissions(it.next()));
    return resultat;
  }

  TConfigAdminWindows::TChoisirCertificat Choisir() {
    return [this](IMagasinCertificats* magasin) {
      EXPECT_TRUE(magasin != nullptr);
      ++choix_;
      return certificat_;
    };
  }

  const TCertificatEssai serveur_ =
      Emettre(Options().Cn(u"serveur.exemple"_qs).Dns({u"serveur.exemple"_qs}).Eku("serverAuth"), nullptr);
  IPtr<ICertificat> certificat_;
  int choix_ = 0;
};

TEST_F(LiaisonsConfigAdminWindows, CreationParHoteEtParDefaut) {
  auto config = Config(true);
  config->AppliquerParametres(Param(kAffichagesTous));
  ASSERT_TRUE(config->CreationLiaisonsPossible());
  TypeDemandeLiaisons d;
  d.Port = 8443;
  d.ParHote = true;
  d.Hote = u" Serveur.Exemple "_qs;
  d.IpV4 = true;
  config->CreerLiaisons(d, Choisir());
  EXPECT_EQ(messages_->Messages, QStringList{u"3||Liaisons créées avec succès"_qs});
  ASSERT_EQ(config->Liaisons().size(), 2u);
  EXPECT_EQ(config->Liaisons()[0].Hote, u"serveur.exemple"_qs);
  EXPECT_EQ(config->Liaisons()[0].StrPortTcp, u"8443"_qs);
  EXPECT_EQ(config->Liaisons()[0].NomMagasin, u"MY"_qs);
  EXPECT_EQ(config->Liaisons()[0].AppId, TGUID::Parse("{23CB6E9A-ECD5-4ED5-A6BC-65F378452B07}"));
  EXPECT_EQ(config->Liaisons()[1].StrHote, u"Hôte par défaut pour IP v4"_qs);
  EXPECT_EQ(config->TexteGlisserLiaison(1), u"Hôte par défaut pour IP v4:8443 ↔ serveur.exemple"_qs);
  // The key stays its owner's alone.
  const std::vector<QFile::Permissions> cles = DroitsCles();
  ASSERT_FALSE(cles.empty());
  for (const QFile::Permissions droits : cles)
    EXPECT_FALSE(droits & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));

  messages_->Messages.clear();
  TypeDemandeLiaisons v6;
  v6.Port = 9443;
  v6.IpV6 = true;
  config->CreerLiaisons(v6, Choisir());
  if (config->IpV6Actif()) {
    EXPECT_EQ(messages_->Messages, QStringList{u"3||Liaison créée avec succès"_qs});
    EXPECT_EQ(config->Liaisons().size(), 3u);
  }

  // The close check of a reserved https prefix: its port has a binding.
  TypeParamConfigAdminWindows p = Param(kAffichagesTous);
  p.UrlAReserver = u"https://+:8443/Orvane/"_qs;
  auto autre = Config(true);
  autre->AppliquerParametres(p);
  EXPECT_TRUE(autre->SurDemandeFermeture());
}

TEST_F(LiaisonsConfigAdminWindows, EchecsDeCreation) {
  auto config = Config(true);
  config->AppliquerParametres(Param(kAffichagesTous));
  struct Cas {
    const char* nom;
    TypeDemandeLiaisons demande;
    QString message;
    int choix;
  };
  TypeDemandeLiaisons sansHote;
  sansHote.ParHote = true;
  sansHote.Hote = u"  "_qs;
  TypeDemandeLiaisons autreHote;
  autreHote.ParHote = true;
  autreHote.Hote = u"autre.exemple"_qs;
  autreHote.IpV4 = true;
  const std::vector<Cas> cas = {
      {"hote vide", sansHote,
       u"0|Titre|Vous devez spécifier l'hôte pour lequel vous souhaitez créer une liaison avec un certificat."_qs, 0},
      {"autre hote", autreHote,
       u"0|Titre|Ce certificat ne peut pas être utilisé pour identifier l'hôte autre.exemple."_qs, 1},
  };
  for (const Cas& c : cas) {
    messages_->Messages.clear();
    choix_ = 0;
    config->CreerLiaisons(c.demande, Choisir());
    EXPECT_EQ(messages_->Messages, QStringList{c.message}) << c.nom;
    EXPECT_EQ(choix_, c.choix) << c.nom;
    EXPECT_TRUE(config->Liaisons().empty()) << c.nom;
  }
  // Cancelled choice: nothing said, nothing made.
  messages_->Messages.clear();
  TypeDemandeLiaisons v4;
  v4.IpV4 = true;
  config->CreerLiaisons(v4, [](IMagasinCertificats*) { return IPtr<ICertificat>(); });
  EXPECT_TRUE(messages_->Messages.isEmpty());
  EXPECT_TRUE(config->Liaisons().empty());
}

TEST_F(LiaisonsConfigAdminWindows, SuppressionEtCertificatIntrouvable) {
  TypeLiaisonCertificat absente;
  ChaineEnAdresseWinsock(absente.MasqueReseau, kFamilleIPv4, u"0.0.0.0:7443");
  absente.Sha1Certificat.Valeur.fill(0xAB);
  absente.AppId = TGUID::Parse("{23CB6E9A-ECD5-4ED5-A6BC-65F378452B07}");
  TAdminConfigHttp().CreerLiaisonCertificat(absente);
  auto config = Config(true);
  config->AppliquerParametres(Param(kAffichagesTous));
  ASSERT_EQ(config->Liaisons().size(), 1u);
  EXPECT_FALSE(config->CertificatLiaison(0));
  EXPECT_EQ(messages_->Messages,
            QStringList{u"0|Titre|Certificat ABABABABABABABABABABABABABABABABABABABAB introuvable dans le magasin de "
                        "certificats MY de l'ordinateur local"_qs});
  messages_->Messages.clear();
  config->SupprimerLiaison(0);
  EXPECT_TRUE(config->Liaisons().empty());
  const QString objet = u"Certificat introuvable ABABABABABABABABABABABABABABABABABABABAB"_qs;
  EXPECT_EQ(
      messages_->Messages,
      (QStringList{u"1|Titre|Confirmez-vous la suppression de cette liaison avec le certificat "_qs + objet + u" ?"_qs,
                   u"3||La liaison avec le certificat "_qs + objet + u" a été supprimée."_qs}));
}

TEST_F(ConfigAdminWindows, FermetureSansLiaisonPourLePort) {
  TypeParamConfigAdminWindows p = Param(kAffichagesTous);
  p.UrlAReserver = u"https://+:8443/Orvane/"_qs;
  auto config = Config(true);
  config->AppliquerParametres(p);
  messages_->Reponses = {kResultatNon, kResultatOui};
  EXPECT_FALSE(config->SurDemandeFermeture());
  EXPECT_EQ(config->PortTcp(), 8443);
  EXPECT_EQ(config->OngletDemande(), std::optional(TypeOngletConfigAdminWindows::Liaisons));
  EXPECT_TRUE(config->SurDemandeFermeture());
  EXPECT_EQ(messages_->Messages.at(0),
            u"1|Titre|Aucune liaison avec un certificat n'a été définie pour le port 8443.\r\nSouhaitez-vous malgré "
            "tout fermer cette fenêtre ?"_qs);
  // Not administrator, or an http prefix: no question.
  auto utilisateur = Config(false);
  utilisateur->AppliquerParametres(p);
  EXPECT_TRUE(utilisateur->SurDemandeFermeture());
  p.UrlAReserver = u"http://+:80/Orvane/"_qs;
  auto http = Config(true);
  http->AppliquerParametres(p);
  EXPECT_TRUE(http->SurDemandeFermeture());
  EXPECT_EQ(messages_->Messages.size(), 2);
}

}  // namespace
}  // namespace orvane
