#include "application/langues/changement_de_langue.h"

#include "foundation/base/objet_interfacable.h"
#include "foundation/crypto/empreintes.h"
#include "foundation/text/echappements.h"
#include "foundation/values/ligne_de_commande.h"
#include "testing/memoire_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <thread>
#include <utility>

namespace orvane {
namespace {

constexpr std::array<uint32_t, 4> kVersionProgramme = {2, 3, 0, 0};

QByteArray ModuleDeVersion(std::array<uint32_t, 4> version, const QString& texte = u"Bonjour"_qs) {
  return plateforme::EcrireModuleRessources(
      version.data(),
      {{plateforme::kTypeRcData, 12, u"CHAINES"_qs, (u"<chaine cle=\"u_S\">"_qs + texte + u"</chaine>"_qs).toUtf8()}});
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
      {"identifiants dans l'adresse refusés", u"https://moi:secret@maj.exemple/langues/"_qs, Md5(nouveau).toLatin1(),
       nouveau, false, ancien},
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

// Runs the action; should it wait on the FIFO, a watcher fails the test
// after 10 s and releases it (opening and closing its writing end), so that
// the test always ends.
void SansAttendre(const QString& fifo, const std::function<void()>& action) {
  const QByteArray chemin = QFile::encodeName(fifo);
  std::atomic<bool> fini{false};
  std::atomic<bool> libere{false};
  std::thread veilleur([&] {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fini) {
      if (std::chrono::steady_clock::now() >= limite) {
        libere = true;
        const int fd = open(chemin.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) close(fd);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  action();
  fini = true;
  veilleur.join();
  EXPECT_FALSE(libere) << "waited on the FIFO";
}

// The ".lng" file and the module are read as settings files: a FIFO, a link
// (to a device or to a good file), a sparse giant are never waited on, read
// through or loaded; each counts as missing.
TEST_F(ChangementDeLangueTest, FichiersQuiNeSontPasDesModules) {
  const QByteArray valide = ModuleDeVersion(kVersionProgramme);
  QByteArray sansMarque = valide;
  sansMarque[12] = 'X';  // the version block's mark, right after the header
  const QString cible = dossier_ + u"/cible.module"_qs;
  Ecrire(u"cible.module"_qs, valide);
  struct Cas {
    const char* nom;
    QString fichier;  // what is put in place
    std::function<void(const QString&)> preparer;
    bool attache;
  };
  const auto fifo = [](const QString& f) { ASSERT_EQ(mkfifo(QFile::encodeName(f).constData(), 0600), 0); };
  const auto zero = [](const QString& f) { ASSERT_TRUE(QFile::link(u"/dev/zero"_qs, f)); };
  const auto ecrire = [](const QByteArray& octets) {
    return [octets](const QString& f) {
      QFile fichier(f);
      ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
      ASSERT_EQ(fichier.write(octets), octets.size());
    };
  };
  const std::vector<Cas> cas = {
      {"module valide", u"fr.module"_qs, ecrire(valide), true},
      {"module en FIFO", u"fr.module"_qs, fifo, false},
      {"module lien vers /dev/zero", u"fr.module"_qs, zero, false},
      {"module lien vers un module valide", u"fr.module"_qs,
       [&](const QString& f) { ASSERT_TRUE(QFile::link(cible, f)); }, false},
      {"module creux au-delà de la limite", u"fr.module"_qs,
       [](const QString& f) {
         QFile creux(f);
         ASSERT_TRUE(creux.open(QIODevice::WriteOnly));
         ASSERT_TRUE(creux.resize(plateforme::kTailleMaxModuleRessources + 1));
       },
       false},
      {"module sans la marque de sa version", u"fr.module"_qs, ecrire(sansMarque), false},
      {".lng en FIFO", u"AdminServeur.lng"_qs, fifo, false},
      {".lng lien vers /dev/zero", u"AdminServeur.lng"_qs, zero, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    LibererChangementDeLangue();
    const QString chemin = dossier_ + u'/' + c.fichier;
    QFile::remove(dossier_ + u"/fr.module"_qs);
    Ecrire(u"fr.module"_qs, valide);
    QFile::remove(dossier_ + u"/AdminServeur.lng"_qs);
    Ecrire(u"AdminServeur.lng"_qs, "[Module_Fr]\nFichier=fr.module\n");
    QFile::remove(chemin);
    c.preparer(chemin);
    bool attache = false;
    const int64_t pic = test::PicMemoire([&] {
      SansAttendre(chemin, [&] {
        try {
          attache = TChangementDeLangue(ParametresChangement()).ChargerModuleDeRessources();
        } catch (const Exception& e) {
          EXPECT_EQ(e.Message(), u"Module de ressource introuvable"_qs);
        }
      });
    });
    EXPECT_EQ(attache, c.attache);
    EXPECT_EQ(ModuleDeRessourcesAttache() != nullptr, c.attache);
    if (test::MesureMemoireDisponible()) {
      EXPECT_LT(pic, int64_t{8} << 20);
    }
    QFile::remove(chemin);
  }
  LibererChangementDeLangue();
  EXPECT_EQ(Lire(u"cible.module"_qs), valide);
}

// A refresh finds the local module as it reads it: a FIFO or a link in its
// place is replaced by the fetched file, never written through.
TEST_F(ChangementDeLangueTest, MiseAJourSurUnFichierQuiNEnEstPasUn) {
  const QByteArray nouveau = ModuleDeVersion(kVersionProgramme, u"nouveau"_qs);
  const QByteArray autre = "autre fichier";
  Ecrire(u"AdminServeur.lng"_qs, "[Module_Fr]\nFichier=fr.module\n");
  Ecrire(u"autre"_qs, autre);
  const QString module = dossier_ + u"/fr.module"_qs;
  const std::vector<std::pair<const char*, std::function<void()>>> cas = {
      {"FIFO", [&] { ASSERT_EQ(mkfifo(QFile::encodeName(module).constData(), 0600), 0); }},
      {"lien vers un autre fichier", [&] { ASSERT_TRUE(QFile::link(dossier_ + u"/autre"_qs, module)); }},
  };
  for (const auto& [nom, preparer] : cas) {
    SCOPED_TRACE(nom);
    QFile::remove(module);
    preparer();
    const IPtr<RecuperateurEssai> recuperateur(Creer<RecuperateurEssai>());
    recuperateur->reponses[u"https://maj.exemple/fr.module.md5"_qs] = Md5(nouveau).toLatin1();
    recuperateur->reponses[u"https://maj.exemple/fr.module"_qs] = nouveau;
    TChangementDeLangue changement(ParametresChangement(recuperateur.get()));
    SansAttendre(module, [&] { EXPECT_TRUE(changement.MettreAJour(u"https://maj.exemple/"_qs)); });
    EXPECT_FALSE(QFileInfo(module).isSymLink());
    EXPECT_EQ(Lire(u"fr.module"_qs), nouveau);
    EXPECT_EQ(Lire(u"autre"_qs), autre);
  }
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
