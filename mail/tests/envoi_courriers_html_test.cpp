// A batch of HTML mails: unique identifiers and boundaries, the refusals
// that become error results, the order guard - converter - method, and a
// whole batch through the console's manager to Debian's aiosmtpd on
// 127.0.0.1, the received mails read back by Python's email package; then
// the memory a large attachment costs on its way.
#include "mail/envoi/envoi_courriers_html.h"

#include "foundation/network/poste_reseau.h"
#include "foundation/systeme/attente_application.h"
#include "mail/parametres/stockage_parametres_internet_mail.h"
#include "testing/fabrique_progression_essai.h"
#include "testing/memoire_essai.h"
#include "testing/parametres_smtp_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/serveur_aiosmtpd_essai.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace orvane {
namespace {

// Must be the sender carried by the loopback parameters: the test with three mails compares it
// with both the envelope and the From header the server read.
const QString kExpediteur = u"secretariat@lycee.fr"_qs;

TypeParametresSmtp Parametres(uint16_t port) { return test::ParametresSmtpBoucleLocale(port); }

// Adds one mail with a single direct recipient. The subject is repeated in the body, so a test can
// recognise a received mail by either.
void Composer(TEnvoiCourriersHtml& envoi, const QString& destinataire, const QString& objet) {
  TCourrierHtml* c = envoi.AjouterCourrier();
  c->AjouterDestinataireDeGenre(CreerNomEtAdresseEMail(QString(), destinataire), TypeGenreDestinataireEMail::gdeDirect);
  c->SetObjet(objet);
  c->SetContenuHtml(u"<html><body>"_qs + objet + u"</body></html>"_qs);
}

// Compares two batches of the same product, composed alike, so that what differs between their
// identifiers comes from the batch itself. The second has no version, for the X-Mailer fallback.
TEST(EnvoiCourriersHtml, IdentifiantsEtSeparateurs) {
  TEnvoiCourriersHtml envoi(u"Orvane Serveur"_qs, u"Orvane Serveur 2024"_qs, false);
  TEnvoiCourriersHtml autre(u"Orvane Serveur"_qs, QString(), false);
  for (TEnvoiCourriersHtml* e : {&envoi, &autre}) {
    Composer(*e, u"a@x.fr"_qs, u"Un"_qs);
    Composer(*e, u"b@x.fr"_qs, u"Deux"_qs);
  }
  ASSERT_EQ(envoi.NombreCourriersHtml(), 2);
  // These 17 digits belong to the batch and are the common start of its identifiers; its
  // boundaries carry them too.
  EXPECT_TRUE(QRegularExpression(u"^\\d{17}$"_qs).match(envoi.PartieVariable()).hasMatch());
  const QString suffixe = TEnvoiCourriersHtml::SuffixeMessageId(u"Orvane Serveur"_qs, NomDnsCompletPoste());
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const TCourrierHtml* c = envoi.Courrier(i);
    // The mail at position 1 gets "NouvelleSection", the 17 digits, then "1": the position alone
    // keeps the boundaries of one batch apart.
    EXPECT_EQ(c->GetSeparateur(), u"NouvelleSection"_qs + envoi.PartieVariable() + QString::number(i));
    const QString id = c->GetIdentifiant();
    const QString debut = envoi.PartieVariable() + QString::number(i) + u'.';
    // An identifier reads as the 17 digits, the position, a dot, 16 hexadecimal digits, then the
    // suffix made of product and machine.
    EXPECT_TRUE(id.startsWith(debut) && id.endsWith(suffixe)) << id.toStdString();
    // Random bytes between the position and the names, the same for the
    // whole batch, another in another batch.
    const QString aleatoire = id.mid(debut.size(), id.size() - debut.size() - suffixe.size());
    EXPECT_TRUE(QRegularExpression(u"^[0-9a-f]{16}$"_qs).match(aleatoire).hasMatch()) << id.toStdString();
    // Positions 0 and 1 both take one digit, so the offset computed for mail i also finds the
    // random part of mail 0.
    EXPECT_EQ(envoi.Courrier(0)->GetIdentifiant().mid(debut.size(), 16), aleatoire);
    // Must hold even if both batches drew the same 17 digits; the random part then makes the
    // difference.
    EXPECT_NE(autre.Courrier(i)->GetIdentifiant(), id);
  }
  // The mailer: the product and its version, else the generic name.
  EXPECT_TRUE(envoi.Courrier(0)
                  ->EntetesEtContenu(InfoExpediteurParDefaut())
                  .contains(u"\r\nX-Mailer: Orvane Serveur 2024\r\n"_qs));
  EXPECT_TRUE(
      autre.Courrier(0)->EntetesEtContenu(InfoExpediteurParDefaut()).contains(u"\r\nX-Mailer: Orvane Serveur\r\n"_qs));

  struct Cas {
    QString produit;
    QString machine;
    QString suffixe;
  };
  // Spaces in the product become underscores, and each accented letter of the machine name becomes
  // one "?": "poste-élève.lycée.fr" gives "poste-?l?ve.lyc?e.fr", not an IDNA form.
  const Cas cas[] = {
      {u"Orvane"_qs, u"poste.lycee.fr"_qs, u".Orvane@poste.lycee.fr"_qs},
      {u"Orvane Serveur Velmo"_qs, u"poste"_qs, u".Orvane_Serveur_Velmo@poste"_qs},
      {u"Orvane"_qs, u"poste-élève.lycée.fr"_qs, u".Orvane@poste-?l?ve.lyc?e.fr"_qs},
  };
  for (const Cas& c : cas) EXPECT_EQ(TEnvoiCourriersHtml::SuffixeMessageId(c.produit, c.machine), c.suffixe);
}

// A method that notes what it is given.
class TMethodeNotee : public TObjetInterfacable, public IMethodeEnvoiEMail {
 public:
  TMethodeNotee() : TObjetInterfacable(true) {}
  // A failure is raised before anything is noted, so envois stays empty after it; the end of the
  // next test relies on this.
  IPtr<IResultat> Envoyer(TypeCourriersSmtp courriers, ICallbackEMail*, bool prioritaireParam) override {
    if (lever) throw Exception(u"panne"_qs);
    envois.push_back(std::move(courriers));
    prioritaire = prioritaireParam;
    return IPtr<IResultat>(Creer<TResultat>());
  }
  TypeNomEtAdresseEMail GetExpediteurImpose() override { return {}; }
  // Covers both ways of being unusable: answering false leads to the text about incomplete
  // settings, while raising leads to the exception's own text.
  bool EstOperationnelle() override {
    if (leverOperationnelle) throw Exception(u"hors service"_qs);
    return operationnelle;
  }
  void Interrompre(const QString&) override {}
  void SetProgression(IProgression* progressionParam) override { progression = progressionParam; }
  void SetTraceur(TCustomTraceur* traceurParam) override { traceur = traceurParam; }

  // One entry for each successful call, so the outer size counts calls and the inner size counts
  // envelopes.
  std::vector<TypeCourriersSmtp> envois;
  // Kept as plain pointers, only to be compared by address; the test owns the objects behind them.
  IProgression* progression = nullptr;
  TCustomTraceur* traceur = nullptr;
  bool prioritaire = false;
  bool lever = false;
  bool leverOperationnelle = false;
  bool operationnelle = true;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IMethodeEnvoiEMail>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

class TProtectionReponse : public TObjetInterfacable, public IProtectionEnvoi {
 public:
  // The answer is fixed at construction; what the test observes is the list the guard was given
  // and when it was given.
  explicit TProtectionReponse(bool reponse) : TObjetInterfacable(true), reponse_(reponse) {}
  bool AutoriserEnvoi() override {
    // Counted at the moment of the question, because the list is detached again afterwards. It
    // stays at -1 if the guard is not asked, or is asked without a list.
    vus = courriers ? static_cast<int>(courriers->size()) : -1;
    return reponse_;
  }
  // Also receives null once the sending is over, which the test checks through courriers.
  void SetCourriers(TListeCourriersHtml* courriersParam) override { courriers = courriersParam; }
  TListeCourriersHtml* courriers = nullptr;
  int vus = -1;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IProtectionEnvoi>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  bool reponse_;
};

// Runs each outcome of EnvoyerTout on a fresh batch, then tries to send the same batch again.
// Refusals come back as error results, whereas a second sending and a failure of the method are
// exceptions.
TEST(EnvoiCourriersHtml, RefusEtOrdreDesComposants) {
  struct Cas {
    const char* nom;
    int courriers;
    bool pourTest;
    std::function<void(TMethodeNotee&)> methode;  // null: no method
    int garde;                                    // -1 none, 0 refuses, 1 allows
    QString erreur;                               // the error result's text, or empty
    int envoyes;                                  // envelopes the method received, -1: not called
    int restants;                                 // mails left in the batch
  };
  const QString incomplets = u"Les paramètres d'envoi des e-mails sont incomplets."_qs;
  const auto pret = [](TMethodeNotee&) {};
  // A refusal leaves the mails in the batch, while a batch handed to the method is emptied. With
  // no mail, an ordinary sending is refused, but one made for a test still calls the method, with
  // 0 envelopes.
  const Cas cas[] = {
      {"sans méthode", 2, false, nullptr, -1, incomplets, -1, 2},
      {"méthode hors service", 2, false, [](TMethodeNotee& m) { m.operationnelle = false; }, -1, incomplets, -1, 2},
      {"test de complétude qui lève", 2, false, [](TMethodeNotee& m) { m.leverOperationnelle = true; }, -1,
       u"hors service"_qs, -1, 2},
      {"rien à envoyer", 0, false, pret, -1, u"Il n'y a aucun courrier électronique à envoyer."_qs, -1, 0},
      {"rien à envoyer, pour un test", 0, true, pret, -1, QString(), 0, 0},
      {"garde qui refuse : les courriers restent", 2, false, pret, 0,
       u"L'envoi de courriers électroniques à des adresses hors Orvane a été annulé."_qs, -1, 2},
      {"garde qui autorise", 2, false, pret, 1, QString(), 2, 0},
      {"sans garde", 3, false, pret, -1, QString(), 3, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TEnvoiCourriersHtml envoi(u"Orvane"_qs, QString(), false);
    for (int i = 0; i < c.courriers; ++i) Composer(envoi, u"a@x.fr"_qs, u"Objet"_qs);
    const IPtr<test::TFabriqueProgressionEssai> fenetres(Creer<test::TFabriqueProgressionEssai>());
    const IPtr<IProgression> progression =
        CreerFabriqueProgression(fenetres.get())->CreerProgression(OvPOAvecInterruption, u"Envoi"_qs);
    envoi.SetProgression(progression.get());
    IPtr<TMethodeNotee> methode;
    // An empty function leaves the pointer null, which is the case without a method.
    if (c.methode) {
      methode = Creer<TMethodeNotee>();
      c.methode(*methode);
    }
    IPtr<TProtectionReponse> garde;
    // -1 leaves the guard null; 0 builds one that refuses and 1 one that allows.
    if (c.garde >= 0) garde = Creer<TProtectionReponse>(c.garde == 1);
    // Port 25 is not contacted: the parameters only feed the converter, and the method is the
    // noting one or absent.
    const TypeParametresSmtp parametres = Parametres(25);
    TypeParametresEmail composants{methode, IPtr<IConvertisseurEMail>(Creer<TConvertisseurEMail>(parametres)), garde};
    TCustomTraceur traceur{QString()};

    // Priority is passed as true because the noting method starts with false, so the check below
    // shows that the value was forwarded.
    const IPtr<IResultat> r = envoi.EnvoyerTout(composants, c.pourTest, &traceur, true, nullptr);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->EstErreur(), !c.erreur.isEmpty());
    if (!c.erreur.isEmpty()) {
      EXPECT_EQ(r->GetTexte(), c.erreur);
    }
    EXPECT_EQ(envoi.NombreCourriersHtml(), c.restants);
    if (garde) {
      // The guard must be asked while the mails are still in the batch: with 2 mails it sees 2,
      // whether it then allows or refuses.
      EXPECT_EQ(garde->vus, c.courriers);
      // The list belongs to the batch, which must not leave the guard holding a pointer to it.
      EXPECT_EQ(garde->courriers, nullptr);
    }
    if (!methode) continue;
    if (c.envoyes < 0) {
      EXPECT_TRUE(methode->envois.empty());
    } else {
      // Exactly one call for the whole batch, even when it carries no envelope.
      ASSERT_EQ(methode->envois.size(), 1u);
      EXPECT_EQ(static_cast<int>(methode->envois[0].size()), c.envoyes);
      EXPECT_TRUE(methode->prioritaire);
      EXPECT_EQ(methode->traceur, &traceur);
      EXPECT_EQ(methode->progression, progression.get());
      // The maximum is the last zero-based position: 3 envelopes give 2, and the empty test
      // sending gives -1.
      EXPECT_EQ(progression->GetValeurMax(), c.envoyes - 1);
    }
    // Past the completeness test, a batch is sent at most once.
    if (c.erreur == incomplets || c.erreur == u"hors service"_qs) continue;
    // A refusal by the guard or for want of mails uses up the batch as well. The second call is
    // made for a test, so that an emptied batch cannot be turned down for having nothing to send
    // and the reentrancy error is the one seen.
    try {
      envoi.EnvoyerTout(composants, true, nullptr, false, nullptr);
      ADD_FAILURE() << "pas d'exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), u"Erreur interne (réentrance)"_qs);
    }
  }

  // What the method raises comes out, and the batch refuses any further sending.
  TEnvoiCourriersHtml envoi(u"Orvane"_qs, QString(), false);
  Composer(envoi, u"a@x.fr"_qs, u"Objet"_qs);
  const IPtr<TMethodeNotee> methode(Creer<TMethodeNotee>());
  methode->lever = true;
  const TypeParametresEmail composants{methode, IPtr<IConvertisseurEMail>(Creer<TConvertisseurEMail>(Parametres(25))),
                                       nullptr};
  EXPECT_THROW(envoi.EnvoyerTout(composants, false, nullptr, false, nullptr), Exception);
  // With the method working again, the second exception can only come from the batch.
  methode->lever = false;
  EXPECT_THROW(envoi.EnvoyerTout(composants, false, nullptr, false, nullptr), Exception);
  // The first call raised before noting anything and the second did not reach the method.
  EXPECT_TRUE(methode->envois.empty());
}

class EnvoiCourriersHtmlAiosmtpd : public testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so a machine without Python reports a
  // failure, not a skipped test.
  void SetUp() override { ASSERT_TRUE(QFile::exists(u"/usr/bin/python3"_qs)); }

  // The console's manager, with the application's wait of a program without windows.
  TypeParametresEmail Composants(const TypeParametresSmtp& parametres) {
    TypeCreationsServicesConsole creations;
    InstallerCreationsEMail(creations);
    // Held by the fixture, not by this function, so the manager is still alive while the test
    // sends with the components it produced.
    gestionnaire_ = creations.GestionnaireEnvoiEMail(attente_.get());
    return ParametresEmail(gestionnaire_.get(), parametres);
  }
  // aiosmtpd in clear, refusing inconnu@x.fr.
  std::unique_ptr<test::TServeurAiosmtpdEssai> Serveur() {
    const QString dossier = QDir::tempPath() + u"/aiosmtpd"_qs;
    return std::make_unique<test::TServeurAiosmtpdEssai>(
        dossier, dossier + u"/sans.pem"_qs, dossier + u"/sans.pem"_qs,
        QStringList{u"--mode"_qs, u"clair"_qs, u"--refuser"_qs, u"inconnu@x.fr"_qs});
  }

  // Members are destroyed in reverse order: the manager goes first, before the wait whose pointer
  // it was given, and the temporary roots go last.
  test::TRacinesTemporaires racines_;
  IPtr<TAttenteApplicationSansFenetre> attente_{Creer<TAttenteApplicationSansFenetre>()};
  IPtr<IGestionnaireMethodeEnvoiEMail> gestionnaire_;
};

// The refused recipient is in the middle, so the third mail shows that the sending goes on after a
// failure.
TEST_F(EnvoiCourriersHtmlAiosmtpd, TroisCourriersDontUnRefuse) {
  const auto serveur = Serveur();
  // Port 0 means the server did not start; its error output then explains why.
  ASSERT_NE(serveur->Port(), 0) << serveur->Erreurs().toStdString();
  TEnvoiCourriersHtml envoi(u"Orvane"_qs, u"Orvane 2024"_qs, false);
  Composer(envoi, u"eleve@x.fr"_qs, u"Réunion d'été"_qs);
  Composer(envoi, u"inconnu@x.fr"_qs, u"Perdu"_qs);
  Composer(envoi, u"parent@x.fr"_qs, u"Bulletin"_qs);
  // Taken before the sending, which empties the batch. Position 1 is left out because its mail is
  // the refused one.
  const QStringList identifiants{envoi.Courrier(0)->GetIdentifiant(), envoi.Courrier(2)->GetIdentifiant()};

  const IPtr<IResultat> r = envoi.EnvoyerTout(Composants(Parametres(serveur->Port())), false, nullptr, false, nullptr);
  const IPtr<IResultatEnvoiCourriersHtml> resultat = Interroger<IResultatEnvoiCourriersHtml>(r.get());
  ASSERT_TRUE(resultat);
  EXPECT_EQ(resultat->GetNombreEnvois(), 2);
  EXPECT_EQ(resultat->GetNombreEchecs(), 1);
  // One failure is enough to make the whole result an error, although two mails were delivered.
  EXPECT_TRUE(r->EstErreur());
  EXPECT_EQ(r->GetTexte(),
            u"Envoi d'e-mails : 3\r\n\r\nDes e-mails n'ont pas pu être envoyés : 1/3\r\n"
            "Le destinataire concerné est inconnu@x.fr."_qs);
  // Only the failure has a result of its own: 1 for 3 mails, carrying the server's reply.
  ASSERT_EQ(r->GetNombreResultats(), 1);
  EXPECT_TRUE(r->GetResultats()[0]->GetTexte().contains(u"550 5.1.1 Destinataire inconnu"_qs))
      << r->GetResultats()[0]->GetTexte().toStdString();

  const QList<QJsonObject> messages = serveur->Messages();
  // The delivered mails come in sending order, so index 1 here is the third mail composed.
  ASSERT_EQ(messages.size(), 2);
  const QStringList sujets{u"Réunion d'été"_qs, u"Bulletin"_qs};
  const QStringList destinataires{u"eleve@x.fr"_qs, u"parent@x.fr"_qs};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const QJsonObject& m = messages[i];
    EXPECT_EQ(m[u"mail_from"_qs].toString(), kExpediteur);
    EXPECT_EQ(m[u"rcpt_tos"_qs].toArray(), QJsonArray{destinataires[i]});
    const QJsonObject lu = m[u"lu"_qs].toObject();
    EXPECT_EQ(lu[u"sujet"_qs].toString(), sujets[i]);
    EXPECT_EQ(lu[u"de"_qs].toString(), kExpediteur);
    // The identifier held by the mail has no angle brackets; they appear only in the header.
    EXPECT_EQ(lu[u"id"_qs].toString(), u'<' + identifiants[i] + u'>');
    // Accents travel as entities: "Réunion d'été" is looked for as "R&eacute;union
    // d'&eacute;t&eacute;". Escaping comes before the replacement, otherwise the "&" of each
    // entity would be escaped too.
    EXPECT_TRUE(lu[u"corps"_qs].toString().contains(sujets[i].toHtmlEscaped().replace(u"é"_qs, u"&eacute;"_qs)))
        << lu[u"corps"_qs].toString().toStdString();
    EXPECT_EQ(lu[u"defauts"_qs].toInt(), 0);
  }
}

// A batch with a 20 MB attachment: the message crosses the threads without
// being copied whole.
TEST_F(EnvoiCourriersHtmlAiosmtpd, PieceJointeVolumineuse) {
  const auto serveur = Serveur();
  ASSERT_NE(serveur->Port(), 0) << serveur->Erreurs().toStdString();
  QByteArray piece(20 * 1024 * 1024, '\0');
  // The index is a qsizetype because the product reaches about 166 billion, beyond 32 bits.
  for (qsizetype i = 0; i < piece.size(); ++i) piece[i] = static_cast<char>((i * 7919) >> 3);
  // Built before the measurement, so that setting up the manager does not count in the peak.
  const TypeParametresEmail composants = Composants(Parametres(serveur->Port()));
  TEnvoiCourriersHtml envoi(u"Orvane"_qs, QString(), false);
  Composer(envoi, u"eleve@x.fr"_qs, u"Relevé"_qs);
  envoi.Courrier(0)->AjouterPieceJointe(piece, u"releve.pdf"_qs);
  // QByteArray shares its data between copies; giving up this reference keeps the test itself from
  // holding the 20 MB during the sending.
  piece.clear();
  piece.squeeze();
  // The message as its text holds it: the attachment in Base64, UTF-16.
  const int64_t taille = int64_t{2} * (20 * 1024 * 1024 / 3 * 4) * 78 / 76;
  IPtr<IResultat> r;
  // Only the sending is measured; the attachment is already in the batch by then.
  const int64_t pic = test::PicMemoire([&] { r = envoi.EnvoyerTout(composants, false, nullptr, false, nullptr); });
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->EstErreur()) << r->GetTexte().toStdString();
  // Where memory cannot be measured, the test still checks that the mail is delivered.
  if (test::MesureMemoireDisponible()) {
    // The text takes 57,395,733 bytes, the factor 78/76 adding a CRLF to each line of 76
    // characters, so the peak must stay under about 230 MB.
    EXPECT_LT(pic, 4 * taille) << pic;
  }
  ASSERT_EQ(serveur->Messages().size(), 1);
}

}  // namespace
}  // namespace orvane
