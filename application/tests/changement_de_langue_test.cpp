#include "application/changement_de_langue.h"

#include "foundation/base/objet_interfacable.h"
#include "foundation/crypto/empreintes.h"
#include "foundation/text/echappements.h"
#include "foundation/values/ligne_de_commande.h"
#include "testing/racines_temporaires_essai.h"

#include <QFile>

#include <gtest/gtest.h>

#include <map>

namespace orvane {
namespace {

constexpr std::array<uint32_t, 4> kVersionProgramme = {2, 3, 0, 0};

QByteArray ModuleDeVersion(std::array<uint32_t, 4> version, const QString& texte = u"Bonjour"_qs) {
  return plateforme::EcrireModuleRessources(
      version.data(), {{plateforme::kTypeRcData, 12, u"CHAINES"_qs,
                        (u"<chaine cle=\"u_S\">"_qs + texte + u"</chaine>"_qs).toUtf8()}});
}

QString Md5(const QByteArray& octets) {
  const TypeEmpreinteMd5 e = EmpreinteMd5(octets.constData(), octets.size());
  return OctetsEnHexa(e.data(), e.size());
}

// Answers scripted bodies by address; counts the requests.
class RecuperateurEssai : public TObjetInterfacable, public IRecuperateurFichier {
 public:
  RecuperateurEssai() : TObjetInterfacable(true) {}
  bool Recuperer(const QString& adresse, qint64 tailleMax, int& statut, QByteArray& corps) override {
    demandes.append(adresse);
    const auto it = reponses.find(adresse);
    if (it == reponses.end()) {
      statut = 404;
      corps.clear();
      return true;
    }
    statut = 200;
    corps = it->second.left(tailleMax);
    return true;
  }
  std::map<QString, QByteArray> reponses;
  QStringList demandes;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IRecuperateurFichier>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

class ChangementDeLangueTest : public testing::Test {
 protected:
  void SetUp() override {
    dossier_ = racines_.SousDossier(u"programme"_qs);
    Parametres({});
  }
  void TearDown() override {
    TLigneDeCommande::RemplacerParametres(std::nullopt);
    DefinirLanguesPrefereesProcessus({});
  }
  void Parametres(QStringList commutateurs) {
    commutateurs.prepend(Programme());
    TLigneDeCommande::RemplacerParametres(commutateurs);
  }
  QString Programme() const { return dossier_ + u"/AdminServeur"_qs; }
  void Ecrire(const QString& nom, const QByteArray& contenu) {
    QFile f(dossier_ + u'/' + nom);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenu);
  }
  QByteArray Lire(const QString& nom) {
    QFile f(dossier_ + u'/' + nom);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  TypeParametresChangementDeLangue ParametresChangement(IRecuperateurFichier* recuperateur = nullptr) {
    TypeParametresChangementDeLangue p;
    p.Programme = Programme();
    p.VersionProgramme = kVersionProgramme;
    p.Recuperateur = recuperateur;
    return p;
  }

  test::TRacinesTemporaires racines_;
  QString dossier_;
};

TEST_F(ChangementDeLangueTest, ChoixDeLaSectionModule) {
  struct Cas {
    const char* nom;
    QByteArray lng;
    QString attendu;  // empty: "Module de ressource introuvable"
  };
  const std::vector<Cas> cas = {
      {"la première section dont le fichier existe",
       "[Module_A]\nFichier=absent.module\n[Module_B]\nFichier=present.module\n", u"present.module"_qs},
      {"avec un chemin de mise à jour, la première de toutes",
       "[Configuration]\nCheminMiseAJour=https://maj.exemple/\n[Module_A]\nFichier=absent.module\n"
       "[Module_B]\nFichier=present.module\n",
       u"absent.module"_qs},
      {"la casse du préfixe compte", "[module_B]\nFichier=present.module\n", QString()},
      {"fichier .lng vide", "", QString()},
      {"aucune section utilisable", "[Module_A]\nFichier=absent.module\n", QString()},
  };
  Ecrire(u"present.module"_qs, ModuleDeVersion(kVersionProgramme));
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Ecrire(u"AdminServeur.lng"_qs, c.lng);
    if (c.attendu.isEmpty()) {
      try {
        TChangementDeLangue changement(ParametresChangement());
        FAIL();
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"Module de ressource introuvable"_qs);
      }
    } else {
      TChangementDeLangue changement(ParametresChangement());
      EXPECT_EQ(changement.NomFichierDll(), dossier_ + u'/' + c.attendu);
    }
  }
}

TEST_F(ChangementDeLangueTest, LangueDeDemarrageEtDescriptions) {
  Ecrire(u"fr.module"_qs, ModuleDeVersion(kVersionProgramme));
  Ecrire(u"AdminServeur.lng"_qs, "[Module_Fr]\nFichier=fr.module\nLangues=1036,2060,1033\nLangueParDefaut=1036\n");
  {
    TChangementDeLangue changement(ParametresChangement());
    EXPECT_EQ(changement.LangueDemarrage(), 1036);
    const TypeDefinitionsLangues& d = changement.DefinitionsLangues();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_TRUE(d[0].Actif);
    EXPECT_FALSE(d[1].Actif);
    // Two forms of French: each with its country; English alone: its name only.
    EXPECT_FALSE(d[0].SeuleLangueDeCetteLangueNeutre);
    EXPECT_EQ(d[0].Description, u"Français (France)"_qs);
    EXPECT_EQ(d[1].Description, u"Français (Belgique)"_qs);
    EXPECT_TRUE(d[2].SeuleLangueDeCetteLangueNeutre);
    EXPECT_EQ(d[2].Description, u"English"_qs);
    EXPECT_EQ(LanguesPrefereesProcessus(), (TypeLangues{1036}));
  }
  // The user's registry value goes before the default; the switch before both.
  ASSERT_TRUE(EcrireLangueRegistre(1, Programme(), 2060));
  EXPECT_EQ(TChangementDeLangue(ParametresChangement()).LangueDemarrage(), 2060);
  ASSERT_TRUE(EcrireLangueRegistre(0, Programme(), 1033));
  EXPECT_EQ(TChangementDeLangue(ParametresChangement()).LangueDemarrage(), 1033);
  EXPECT_EQ(LanguesPrefereesThread().front(), 1033);
  Parametres({u"-Locale"_qs, u"2060"_qs});
  EXPECT_EQ(TChangementDeLangue(ParametresChangement()).LangueDemarrage(), 2060);
  Parametres({u"-Locale"_qs, u"français"_qs});
  EXPECT_THROW(TChangementDeLangue{ParametresChangement()}, Exception);
}

TEST_F(ChangementDeLangueTest, VerificationDeVersion) {
  struct Cas {
    const char* nom;
    std::array<uint32_t, 4> version;
    QStringList commutateurs;
    bool attache;
  };
  const std::vector<Cas> cas = {
      {"version du programme", kVersionProgramme, {}, true},
      {"1.0.0.0 toujours acceptée", {1, 0, 0, 0}, {}, true},
      {"autre version refusée", {2, 2, 0, 0}, {}, false},
      {"autre version acceptée sans mise à jour", {2, 2, 0, 0}, {u"-MettreAJourDll"_qs, u"faux"_qs}, true},
  };
  Ecrire(u"AdminServeur.lng"_qs, "[Module_Fr]\nFichier=fr.module\nLangues=1036\n");
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    LibererChangementDeLangue();
    Parametres(c.commutateurs);
    Ecrire(u"fr.module"_qs, ModuleDeVersion(c.version));
    TChangementDeLangue changement(ParametresChangement());
    EXPECT_EQ(changement.ChargerModuleDeRessources(), c.attache);
    EXPECT_EQ(ModuleDeRessourcesAttache() != nullptr, c.attache);
  }
  LibererChangementDeLangue();
  // A file that is not a module is not attached.
  Ecrire(u"fr.module"_qs, "MZ pas un module");
  Parametres({u"-MettreAJourDll"_qs, u"faux"_qs});
  EXPECT_FALSE(TChangementDeLangue(ParametresChangement()).ChargerModuleDeRessources());
}

TEST_F(ChangementDeLangueTest, MiseAJourDuModule) {
  const QByteArray ancien = ModuleDeVersion(kVersionProgramme, u"ancien"_qs);
  const QByteArray nouveau = ModuleDeVersion(kVersionProgramme, u"nouveau"_qs);
  const QString base = u"https://maj.exemple/langues/"_qs;
  struct Cas {
    const char* nom;
    QString base;
    QByteArray md5;
    QByteArray servi;
    bool aJour;
    QByteArray attendu;
  };
  const std::vector<Cas> cas = {
      {"nouveau module vérifié", base, Md5(nouveau).toLatin1(), nouveau, true, nouveau},
      {"empreinte du serveur en capitales : déjà à jour", base, Md5(ancien).toUpper().toLatin1() + "\r\n", nouveau,
       true, ancien},
      {"module altéré", base, Md5(nouveau).toLatin1(), nouveau + "x", false, ancien},
      {"mauvais .md5", base, "pas une empreinte", nouveau, false, ancien},
      {"http simple refusé", u"http://maj.exemple/langues/"_qs, Md5(nouveau).toLatin1(), nouveau, false, ancien},
      {"identifiants dans l'adresse refusés", u"https://moi:secret@maj.exemple/langues/"_qs,
       Md5(nouveau).toLatin1(), nouveau, false, ancien},
  };
  Ecrire(u"AdminServeur.lng"_qs, "[Module_Fr]\nFichier=fr.module\n");
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Ecrire(u"fr.module"_qs, ancien);
    const IPtr<RecuperateurEssai> recuperateur(Creer<RecuperateurEssai>());
    recuperateur->reponses[c.base + u"fr.module.md5"_qs] = c.md5;
    recuperateur->reponses[c.base + u"fr.module"_qs] = c.servi;
    TChangementDeLangue changement(ParametresChangement(recuperateur.get()));
    EXPECT_EQ(changement.MettreAJour(c.base), c.aJour);
    EXPECT_EQ(Lire(u"fr.module"_qs), c.attendu);
    if (!c.base.startsWith(u"https://maj"_qs)) {
      EXPECT_TRUE(recuperateur->demandes.isEmpty());
    }
  }
}

TEST_F(ChangementDeLangueTest, MiseAJourPuisVerificationDeVersion) {
  // A fetched module of another version is not attached: the check holds with an update path.
  const QByteArray autre = ModuleDeVersion({9, 9, 9, 9});
  Ecrire(u"AdminServeur.lng"_qs,
         "[Configuration]\nCheminMiseAJour=https://maj.exemple/\n[Module_Fr]\nFichier=fr.module\n");
  const IPtr<RecuperateurEssai> recuperateur(Creer<RecuperateurEssai>());
  recuperateur->reponses[u"https://maj.exemple/fr.module.md5"_qs] = Md5(autre).toLatin1();
  recuperateur->reponses[u"https://maj.exemple/fr.module"_qs] = autre;
  TChangementDeLangue changement(ParametresChangement(recuperateur.get()));
  EXPECT_FALSE(changement.ChargerModuleDeRessources());
  EXPECT_EQ(Lire(u"fr.module"_qs), autre);
  LibererChangementDeLangue();
}

TEST(AnalyserFichierLng, SectionsDansLOrdre) {
  const TypeFichierLng f = AnalyserFichierLng(
      "\xEF\xBB\xBF; commentaire\r\n[Configuration]\r\nCheminMiseAJour = https://a/\r\n[Module_2]\r\nFichier=b\r\n"
      "Langues=1036,1033\r\nLangueParDefaut=1033\r\n[Autre]\r\nFichier=x\r\n[Module_1]\r\nFichier=a\r\nFichier=c\r\n"
      "ligne sans egal\r\n");
  EXPECT_EQ(f.CheminMiseAJour, u"https://a/"_qs);
  ASSERT_EQ(f.Modules.size(), 2u);
  EXPECT_EQ(f.Modules[0].Section, u"Module_2"_qs);
  EXPECT_EQ(f.Modules[0].Langues, u"1036,1033"_qs);
  EXPECT_EQ(f.Modules[0].LangueParDefaut, u"1033"_qs);
  EXPECT_EQ(f.Modules[1].Fichier, u"c"_qs);
}

TEST(LanguesRegistre, LectureEcriture) {
  test::TRacinesTemporaires racines;
  uint16_t langue = 0;
  EXPECT_FALSE(LireLangueRegistre(0, u"/opt/AdminServeur"_qs, langue));
  ASSERT_TRUE(EcrireLangueRegistre(0, u"/opt/AdminServeur"_qs, 0x0409));
  ASSERT_TRUE(LireLangueRegistre(0, u"/opt/AdminServeur"_qs, langue));
  EXPECT_EQ(langue, 0x0409);
  EXPECT_FALSE(LireLangueRegistre(1, u"/opt/AdminServeur"_qs, langue));
  EXPECT_FALSE(LireLangueRegistre(0, u"/opt/Autre"_qs, langue));
}

}  // namespace
}  // namespace orvane
