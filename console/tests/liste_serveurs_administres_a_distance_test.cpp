/*
 * Runs the list of remotely administered servers against a real XML file under a temporary root. A
 * test writes a section or starts with no file, builds the list on it, then checks three views:
 * the entries the list returns, the journal its subscriber fills, and the section as a separate
 * persistence object reads it from disk. Most changes reach the journal during the call, but a
 * change of address or port passes through the deferred queue, which the test must turn before it
 * looks.
 */
#include "console/distance/liste_serveurs_administres_a_distance.h"

#include "application/boucle/gestion_traitement_differe.h"
#include "application/evenements/invocateur_multiple.h"
#include "application/parametres/persistance_parametres_applicatif.h"
#include "foundation/base/exceptions.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

#include <vector>

namespace orvane {
namespace {

// Records what the list tells its subscribers.
class TAbonneListeEssai : public TObjetInterfacable, public IAbonneListeServeursAdministresADistance {
 public:
  // The journal is borrowed: it must outlive any list that can still call this subscriber.
  explicit TAbonneListeEssai(QStringList* journal) : TObjetInterfacable(true), FJournal(journal) {}
  void SurAjoutServeurAdministreADistance(const QString& id) override { FJournal->append(u"ajout "_qs + id); }
  void SurModificationServeurAdministreADistance(const QString& id) override {
    FJournal->append(u"modification "_qs + id);
  }
  void SurSuppressionServeurAdministreADistance(const QString& id) override {
    FJournal->append(u"suppression "_qs + id);
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAbonneListeServeursAdministresADistance>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  QStringList* FJournal;
};

// Builds one entry, with the domain text repeated in the name and the description, so a search for
// that text finds any trace of the entry. The texts go in unescaped and must not hold XML
// characters such as "<" or "&".
QString Serveur(const QString& domaine, const QString& port, const QString& famille, const QString& adresse) {
  return u"<SERVEUR><NOMDOMAINE>"_qs + domaine + u"</NOMDOMAINE><PORTTCP>"_qs + port + u"</PORTTCP><NOM>Nom "_qs +
         domaine + u"</NOM><DESCRIPTION>Description "_qs + domaine + u"</DESCRIPTION><FAMILLEADRESSERETENUE>"_qs +
         famille + u"</FAMILLEADRESSERETENUE><ADRESSERETENUE>"_qs + adresse + u"</ADRESSERETENUE></SERVEUR>"_qs;
}

class ListeServeursAdministresADistance : public testing::Test {
 protected:
  // Only the path is set, no file is made: a test that does not call Ecrire starts without one.
  ListeServeursAdministresADistance() {
    fichier_ = racines_.Racine() + u"/AdminServeur.xcfg"_qs;
    traitements_ = Creer<TGestionTraitementDiffere>();
  }
  ~ListeServeursAdministresADistance() override { traitements_->Vider(); }

  // Replaces the whole file, so a loop can call it again for a fresh start. The file is closed on
  // return, before a list reads it.
  void Ecrire(const QString& section) {
    QFile f(fichier_);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(
        (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT VERSION=\"1.0\">"_qs + section + u"</ROOT>"_qs).toUtf8());
  }
  // A new persistence object on each call makes the new list start from the file and not from what
  // an earlier one held in memory.
  IPtr<TListeServeursAdministresADistance> Liste() {
    persistance_ = Creer<TPersistanceParametresApplicatif>(fichier_, nullptr, u"1.0"_qs);
    IPtr<TListeServeursAdministresADistance> liste =
        Creer<TListeServeursAdministresADistance>(persistance_.get(), traitements_.get(), std::vector<uint16_t>{49300});
    // Subscribed after construction, so the journal holds nothing the list might tell while it is
    // being built.
    liste->AbonnesListeServeursADistance()->Abonner(
        static_cast<IAbonneListeServeursAdministresADistance*>(Creer<TAbonneListeEssai>(&journal_)), false);
    return liste;
  }
  // The section as the file holds it now.
  QString SectionDansLeFichier() {
    // Read through an object of its own, so the text shows what was really saved, not what
    // persistance_ holds.
    IPtr<TPersistanceParametresApplicatif> p = Creer<TPersistanceParametresApplicatif>(fichier_, nullptr, u"1.0"_qs);
    TNoeudDom section;
    bool partage = false;
    int32_t version = 0;
    if (!p->TrouverSection(QString::fromUtf16(kSectionListeServeursADistance), section, partage, version)) return {};
    return section.xml();
  }
  void TournerBouclePrincipale() {
    // The count is checked again before each turn, so jobs queued by other jobs run too; the limit
    // of ten keeps a job that requeues itself from hanging the test.
    for (int i = 0; i < 10 && traitements_->Nombre(true) > 0; ++i) traitements_->Service(true)->Traiter();
  }

  // Declared first and so destroyed last: the temporary folder outlasts the members that use the
  // file.
  test::TRacinesTemporaires racines_;
  QString fichier_;
  IPtr<TGestionTraitementDiffere> traitements_;
  // Belongs to the latest Liste() call; the next call replaces it.
  IPtr<IPersistanceParametresApplicatif> persistance_;
  QStringList journal_;
};

// Valid entries keep their order; an unreadable one is dropped and the
// section written again without it; the switch is "true" exactly.
TEST_F(ListeServeursAdministresADistance, Lecture) {
  // The active text is raw XML put before the servers; an empty one leaves the element out
  // altogether.
  struct Cas {
    const char* nom;
    QString active;
    bool modeDistant;
  };
  const std::vector<Cas> modes = {
      {"true", u"<ACTIVE>true</ACTIVE>"_qs, true},
      {"True", u"<ACTIVE>True</ACTIVE>"_qs, false},
      {"absent", QString(), false},
  };
  for (const Cas& m : modes) {
    SCOPED_TRACE(m.nom);
    // Of these eight entries three stay: a.exemple.fr, b.exemple.fr, whose "+8192" reads as 8192,
    // and the last, which has no name and port 0. The five others each have one bad field: port,
    // family or address.
    Ecrire(u"<LISTESERVEURSADMINADISTANCE VERSION=\"1\">"_qs + m.active + u"<SERVEURS>"_qs +
           Serveur(u"a.exemple.fr"_qs, u"8191"_qs, u"2"_qs, u"10.0.0.5"_qs) +
           Serveur(u"port-texte"_qs, u"abc"_qs, u"0"_qs, QString()) +
           Serveur(u"b.exemple.fr"_qs, u"+8192"_qs, u"23"_qs, u"[::1]:8192"_qs) +
           Serveur(u"port-grand"_qs, u"65536"_qs, u"0"_qs, QString()) +
           Serveur(u"famille-texte"_qs, u"1"_qs, u"x"_qs, QString()) +
           Serveur(u"adresse-fausse"_qs, u"1"_qs, u"2"_qs, u"pas.une.adresse"_qs) +
           Serveur(u"famille-inconnue"_qs, u"1"_qs, u"5"_qs, u"10.0.0.1"_qs) +
           u"<SERVEUR><PORTTCP>0</PORTTCP><FAMILLEADRESSERETENUE>0</FAMILLEADRESSERETENUE></SERVEUR>"
           u"</SERVEURS></LISTESERVEURSADMINADISTANCE>"_qs);
    IPtr<TListeServeursAdministresADistance> liste = Liste();
    EXPECT_EQ(liste->GetModeDistant(), m.modeDistant);
    const std::vector<TypeServeurAdministreADistance> serveurs = liste->ServeursADistance();
    // Stops here on a wrong count, as the lines below index the entries.
    ASSERT_EQ(serveurs.size(), 3u);
    EXPECT_EQ(serveurs[0].AdresseServeur, u"a.exemple.fr"_qs);
    EXPECT_EQ(serveurs[0].PortServeur, 8191);
    EXPECT_EQ(serveurs[0].Nom, u"Nom a.exemple.fr"_qs);
    EXPECT_EQ(serveurs[0].Description, u"Description a.exemple.fr"_qs);
    EXPECT_EQ(AdresseWinsockEnChaine(serveurs[0].AdresseIPRetenue), u"10.0.0.5"_qs);
    EXPECT_EQ(serveurs[1].PortServeur, 8192);
    EXPECT_EQ(serveurs[1].AdresseIPRetenue.Famille(), kFamilleIPv6);
    // A missing domain element reads as an empty text and is no reason to drop the entry.
    EXPECT_EQ(serveurs[2].AdresseServeur, QString());
    EXPECT_EQ(serveurs[2].AdresseIPRetenue.Famille(), 0);
    // The queue is not turned before this read, so the section must already have been written
    // again.
    const QString section = SectionDansLeFichier();
    for (const char* parti : {"port-texte", "port-grand", "famille-texte", "adresse-fausse", "famille-inconnue"})
      EXPECT_FALSE(section.contains(QString::fromLatin1(parti))) << parti;
    EXPECT_LT(section.indexOf(u"a.exemple.fr"_qs), section.indexOf(u"b.exemple.fr"_qs));
    // The rewrite normalises the switch: "True" and an absent element both read as false and are
    // saved as "false".
    EXPECT_TRUE(section.contains(u"<ACTIVE>"_qs + (m.modeDistant ? u"true"_qs : u"false"_qs)));
    EXPECT_TRUE(journal_.isEmpty());
  }
}

// Each read gives new identifiers; a file that reads whole is not written;
// an unknown identifier raises the list's text.
TEST_F(ListeServeursAdministresADistance, IdentifiantsNeufs) {
  // The section has no switch on purpose: a rewrite would add one, as the test above shows, so its
  // absence further down proves that the file was left alone.
  Ecrire(u"<LISTESERVEURSADMINADISTANCE VERSION=\"1\"><SERVEURS>"_qs + Serveur(u"a"_qs, u"1"_qs, u"0"_qs, QString()) +
         u"</SERVEURS></LISTESERVEURSADMINADISTANCE>"_qs);
  const QString premier = Liste()->ServeursADistance().at(0).Identifiant;
  const QString second = Liste()->ServeursADistance().at(0).Identifiant;
  EXPECT_NE(premier, second);
  EXPECT_EQ(premier.size(), 38);
  EXPECT_FALSE(SectionDansLeFichier().contains(u"ACTIVE"_qs));
  TypeServeurAdministreADistance s;
  try {
    // The identifier comes from an earlier list on the same file, so this new list does not know
    // it although the server is the same.
    Liste()->GetServeurADistance(s, premier);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Serveur administre à distance introuvable"_qs);
  }
}

// Additions, changes in place and removals are saved, then told; a change of
// address or port goes as a removal then an addition, through the queue.
TEST_F(ListeServeursAdministresADistance, Modifications) {
  IPtr<TListeServeursAdministresADistance> liste = Liste();
  TypeServeurAdministreADistance s;
  s.AdresseServeur = u"srv1"_qs;
  s.PortServeur = 8191;
  s.Nom = u"Un"_qs;
  QString id;
  // The call fills id, and the subscriber is told before it returns, without a turn of the queue.
  liste->AjouterServeurADistance(id, s);
  EXPECT_EQ(journal_, QStringList{u"ajout "_qs + id});
  EXPECT_TRUE(
      SectionDansLeFichier().contains(u"<NOMDOMAINE>srv1</NOMDOMAINE><PORTTCP>8191</PORTTCP><NOM>Un</NOM>"
                                      u"<DESCRIPTION/><FAMILLEADRESSERETENUE>0</FAMILLEADRESSERETENUE>"
                                      u"<ADRESSERETENUE/>"_qs));

  TypeServeurAdministreADistance lu;
  // The whole entry is read back first because the change passes a whole structure: address and
  // port stay equal, which keeps this a change in place.
  liste->GetServeurADistance(lu, id);
  lu.Nom = u"Nouveau nom"_qs;
  lu.Description = u"Desc"_qs;
  journal_.clear();
  liste->ModifierServeurADistance(id, lu);
  EXPECT_EQ(journal_, QStringList{u"modification "_qs + id});
  EXPECT_TRUE(SectionDansLeFichier().contains(u"Nouveau nom"_qs));
  EXPECT_EQ(traitements_->Nombre(true), 0);

  journal_.clear();
  lu.PortServeur = 8192;
  // Port 8191 becomes 8192: two jobs wait, the removal and the addition, and the journal stays
  // empty until the queue is turned.
  liste->ModifierServeurADistance(id, lu);
  EXPECT_TRUE(journal_.isEmpty());
  EXPECT_EQ(traitements_->Nombre(true), 2);
  TournerBouclePrincipale();
  ASSERT_EQ(journal_.size(), 2);
  EXPECT_EQ(journal_[0], u"suppression "_qs + id);
  const QString nouveau = liste->ServeursADistance().at(0).Identifiant;
  // The entry comes back under a new identifier, so one kept from before the change no longer
  // finds it.
  EXPECT_NE(nouveau, id);
  EXPECT_EQ(journal_[1], u"ajout "_qs + nouveau);
  EXPECT_EQ(liste->ServeursADistance().at(0).PortServeur, 8192);
  EXPECT_EQ(liste->ServeursADistance().at(0).Nom, u"Nouveau nom"_qs);

  journal_.clear();
  // The old identifier is now unknown: changing or removing it does nothing and raises nothing,
  // unlike GetServeurADistance.
  liste->ModifierServeurADistance(id, lu);
  liste->SupprimerServeurADistance(id);
  EXPECT_TRUE(journal_.isEmpty());
  liste->SupprimerServeurADistance(nouveau);
  EXPECT_EQ(journal_, QStringList{u"suppression "_qs + nouveau});
  EXPECT_TRUE(liste->ServeursADistance().empty());
  // With its closing bracket the text does not match the SERVEURS container, which may remain.
  EXPECT_FALSE(SectionDansLeFichier().contains(u"<SERVEUR>"_qs));

  liste->SetModeDistant(true);
  EXPECT_TRUE(SectionDansLeFichier().contains(u"<ACTIVE>true</ACTIVE>"_qs));
  EXPECT_EQ(liste->PortsInterdits(), std::vector<uint16_t>{49300});
}

// A retained address is written in its text form and read back; family 0
// is written as 0 with an empty address.
TEST_F(ListeServeursAdministresADistance, AdresseRetenue) {
  {
    // The block ends the list's life before the file is read again.
    IPtr<TListeServeursAdministresADistance> liste = Liste();
    TypeServeurAdministreADistance s;
    s.AdresseServeur = u"a"_qs;
    ChaineEnAdresseWinsock(s.AdresseIPRetenue, kFamilleIPv4, u"192.168.1.10"_qs);
    QString id;
    liste->AjouterServeurADistance(id, s);
    s.AdresseServeur = u"b"_qs;
    // The structure is reused, so without this reset the second server would keep 192.168.1.10.
    s.AdresseIPRetenue = TypeAdresseWinsock();
    liste->AjouterServeurADistance(id, s);
  }
  const QString section = SectionDansLeFichier();
  EXPECT_TRUE(
      section.contains(u"<FAMILLEADRESSERETENUE>2</FAMILLEADRESSERETENUE>"
                       u"<ADRESSERETENUE>192.168.1.10</ADRESSERETENUE>"_qs));
  EXPECT_TRUE(section.contains(u"<FAMILLEADRESSERETENUE>0</FAMILLEADRESSERETENUE><ADRESSERETENUE/>"_qs));
  // A new list reads both forms back: family 2 with its address, and family 0 with an empty one,
  // which is valid and keeps the entry.
  const std::vector<TypeServeurAdministreADistance> relus = Liste()->ServeursADistance();
  ASSERT_EQ(relus.size(), 2u);
  EXPECT_EQ(AdresseWinsockEnChaine(relus[0].AdresseIPRetenue), u"192.168.1.10"_qs);
  EXPECT_EQ(relus[1].AdresseIPRetenue.Famille(), 0);
}

}  // namespace
}  // namespace orvane
