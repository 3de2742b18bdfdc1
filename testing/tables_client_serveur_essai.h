// Shared pieces of the tests, fuzz target and benchmark of client-server
// tables and their stream form: a row with an identifier, a table of those
// rows, a reference through their Ref field, a field serialiser over the
// row's fields, a concrete TNetXi that records its persistence
// calls, and a base cipher over AES with a key made for the run.
#pragma once

#include "foundation/crypto/chiffreur_symetrique.h"
#include "serialisation/formatters/formateur_binaire.h"
#include "serialisation/typeinfo/infos_type.h"
#include "tables/net_xi.h"
#include "tables/xi_client_serveur.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace orvane::test {

struct TLigneCS {
  Cardinal Ident = 0;
  QString Nom;
  int32_t Rang = 0;
  Cardinal Ref = 0;  // a number of the referred table, 0 for none
};

}  // namespace orvane::test

OV_DECRIRE_ENREGISTREMENT(orvane::test::TLigneCS, "TLigneCS", OV_CHAMP(orvane::test::TLigneCS, Ident),
                          OV_CHAMP(orvane::test::TLigneCS, Nom), OV_CHAMP(orvane::test::TLigneCS, Rang),
                          OV_CHAMP(orvane::test::TLigneCS, Ref))

namespace orvane::test {

inline TLigneCS LigneCS(const QString& nom, int32_t rang = 0, Cardinal ref = 0, Cardinal ident = 0) {
  TLigneCS l;
  l.Ident = ident;
  l.Nom = nom;
  l.Rang = rang;
  l.Ref = ref;
  return l;
}

inline bool operator==(const TLigneCS& a, const TLigneCS& b) {
  return a.Ident == b.Ident && a.Nom == b.Nom && a.Rang == b.Rang && a.Ref == b.Ref;
}

// A table of TLigneCS rows, identified by Ident; with nomUnique, a unique
// order on Nom refuses a second row of one name (and can rename it).
class TXiEssaiCS : public TXiClientServeur_ {
 public:
  explicit TXiEssaiCS(bool avecIdent = true, bool nomUnique = false) : TXiClientServeur_(TArticle<TLigneCS>::Classe()) {
    if (avecIdent) DeclarerIdent(u"Ident"_qs);
    if (nomUnique) TIndexComparaison_::CreateSurChamps(this, {u"Nom"_qs}, true);
  }
  // The tests link the tables themselves (AjouterReference).
  void DeclarerReferences() override {}
  Cardinal Ajouter(const TLigneCS& l) { return AjouterArticle(&l); }
  TLigneCS Lire(Cardinal n) const {
    TLigneCS l;
    LireArticle(n, &l);
    return l;
  }
  // The rows in identifier order.
  std::vector<TLigneCS> Lignes() {
    std::vector<TLigneCS> lignes;
    for (const Cardinal n : NumerosOrdreIdent()) lignes.push_back(Lire(n));
    return lignes;
  }
};

// A second table class, for references between two tables.
class TXiEssaiCSAutre : public TXiEssaiCS {
 public:
  using TXiEssaiCS::TXiEssaiCS;
};

// The Ref field of the owner's rows refers to numbers of the referred table.
class TReferencementEssai : public TReferencement {
 public:
  TReferencementEssai(TXiClientServeur_* owner, bool conjointe = false)
      : TReferencement(owner, owner->InfosChamps()->GetInfoChamp(u"Ref"_qs)), conjointe_(conjointe) {}

  int32_t reactions = 0;

  static const TLigneCS& L(const void* contenu) { return *static_cast<const TLigneCS*>(contenu); }
  bool ValeurAcceptable(const void* contenu, bool stricte) override {
    const Cardinal ref = ValeurReferencee(contenu);
    if (ref == 0) return !stricte;
    return TableReferencee() && TableReferencee()->ArticleExiste(ref);
  }
  Cardinal ValeurReferencee(const void* contenu) override { return L(contenu).Ref; }
  bool ValeurNonNulle(const void* contenu) override { return ValeurReferencee(contenu) != 0; }
  void DefinirValeurReferencee(void* contenu, Cardinal numero) override {
    static_cast<TLigneCS*>(contenu)->Ref = numero;
  }
  bool ReferenceObligatoire() override { return false; }
  bool AutoriseSuppressionConjointe() override { return conjointe_; }
  bool AutoriseSuppressionEnCascade() override { return false; }
  bool ModificationAcceptable(const void* nouveau, const void* ancien) override {
    return ValeurReferencee(nouveau) == ValeurReferencee(ancien) || ValeurAcceptable(nouveau, true);
  }
  void ReagirModification(Cardinal) override {}
  void ReagirTable() override { ++reactions; }
  TypeListe<Cardinal> ListeNumerosReferencant(TXiClientServeur_* tableDest, Cardinal numeroArticle,
                                              bool ignorerAutoreference) override {
    TypeListe<Cardinal> liste;
    if (tableDest != TableReferencee()) return liste;
    for (const Cardinal n : FOwner->NumerosArticles()) {
      if (ValeurReferencee(FOwner->Contenu(n)) != numeroArticle) continue;
      if (ignorerAutoreference && FOwner == tableDest && n == numeroArticle) continue;
      liste.Append(n);
    }
    return liste;
  }
  QString ToString() const override { return u"Ref "_qs + FOwner->ClassName(); }

 private:
  bool conjointe_;
};

// Writes and reads the fields of one TLigneCS in order.
class TSerialiseurLigneCS : public TObjetInterfacable, public ISerialiseurChampsXi {
 public:
  TSerialiseurLigneCS() : TObjetInterfacable(true) {}

  TLigneCS ligne;
  int32_t definitionsLiberees = 0;

  int32_t DefinitionLigne(const QString&) override { return 7; }
  void LibererDefinition(int32_t) override { ++definitionsLiberees; }
  void Preparer(int32_t) override { ligne = TLigneCS{}; }
  void EcrireLigne(IFormatter* f) override {
    f->EcrireCardinal(ligne.Ident);
    f->EcrireChaine(ligne.Nom);
    f->EcrireInteger(ligne.Rang);
    f->EcrireCardinal(ligne.Ref);
  }
  void LireLigne(IFormatter* f) override {
    ligne.Ident = f->LireCardinal();
    ligne.Nom = f->LireChaine();
    ligne.Rang = f->LireInteger();
    ligne.Ref = f->LireCardinal();
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<ISerialiseurChampsXi>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

// The stream form of a TXiEssaiCS. Checks of rows read or written may be
// given; persistence calls are journalled.
class TNetXiEssai : public TNetXi {
 public:
  TNetXiEssai(TXiClientServeur_* table, const QString& nom, const TypeInfosArticle& infos = {},
              TObject* owner = nullptr, TBaseXi* base = nullptr, INotificationModificationXi* notificateur = nullptr)
      : TNetXi(false, owner, base, table, nom, notificateur, TypeVersion{1}, static_cast<int32_t>(sizeof(TLigneCS)),
               false, infos) {}

  std::function<IPtr<IErreur>(TLigneCS&)> verifierLecture;
  std::function<IPtr<IErreur>(const TLigneCS&)> verifierEcriture;
  std::vector<std::string> journal;

  IPtr<ISerialiseurChampsXi> CreerSerialiseurChamps() override { return Creer<TSerialiseurLigneCS>(); }
  TSerialiseurLigneCS* Serialiseur() { return static_cast<TSerialiseurLigneCS*>(SerialiseurChamps()); }
  IPtr<IErreur> RemplirContenu(void* contenu) override {
    TLigneCS& l = *static_cast<TLigneCS*>(contenu);
    l = Serialiseur()->ligne;
    return verifierLecture ? verifierLecture(l) : nullptr;
  }
  IPtr<IErreur> TransmettreContenu(const void* contenu) override {
    const TLigneCS& l = *static_cast<const TLigneCS*>(contenu);
    Serialiseur()->ligne = l;
    return verifierEcriture ? verifierEcriture(l) : nullptr;
  }
  void PersisterCreation(Cardinal numero) override { journal.push_back("creation " + std::to_string(numero)); }
  void PersisterModification(Cardinal numero) override { journal.push_back("modification " + std::to_string(numero)); }
  void PersisterSuppression(std::span<const Cardinal> numeros) override {
    std::string s = "suppression";
    for (const Cardinal n : numeros) s += " " + std::to_string(n);
    journal.push_back(s);
  }
};

// A table and its stream form, freed together (the stream form first).
struct TableNetEssai {
  TXiEssaiCS* xi;
  std::unique_ptr<TNetXiEssai> net;
  explicit TableNetEssai(const TypeInfosArticle& infos = {}, bool nomUnique = false, bool avecIdent = true)
      : xi(Creer<TXiEssaiCS>(avecIdent, nomUnique)), net(std::make_unique<TNetXiEssai>(xi, u"Eleves"_qs, infos)) {}
  ~TableNetEssai() {
    net.reset();
    xi->Free();
  }
  TableNetEssai(const TableNetEssai&) = delete;
  TableNetEssai& operator=(const TableNetEssai&) = delete;
  // Puts another table (owned) under a new plain stream form.
  void Remplacer(TXiEssaiCS* table) {
    net.reset();
    xi->Free();
    xi = table;
    net = std::make_unique<TNetXiEssai>(xi, u"Eleves"_qs);
  }
  // Adds rows named so, with identifiers 1, 2, ... after the last one and
  // ranks ten times their identifiers.
  void Remplir(std::initializer_list<const char16_t*> noms) {
    for (const char16_t* nom : noms) {
      const Cardinal ident = xi->DernierIdent() + 1;
      xi->Ajouter(LigneCS(QString::fromUtf16(nom), static_cast<int32_t>(ident) * 10, 0, ident));
      xi->DefinirDernierIdent(ident);
    }
  }
};

// The base cipher over AES-256 with a key and vector drawn for the run; it
// deciphers suites of messages in one pass unless parSuite is cleared.
class TChiffreurBaseEssai : public TObjetInterfacable, public IChiffreurBase, public IChiffreurBaseSuite {
 public:
  TChiffreurBaseEssai() : TObjetInterfacable(true) {
    QByteArray cle(32, '\0');
    QByteArray vecteur(16, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(cle.data()), 8);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(vecteur.data()), 4);
    aes_ = CreerChiffreurAES(cle, vecteur);
  }
  QByteArray Chiffrer(const QByteArray& octets, TypeSensibiliteDonnees) override { return aes_->Chiffrer(octets); }
  QByteArray Dechiffrer(const QByteArray& octets, int32_t, TypeSensibiliteDonnees) override {
    ++dechiffrementsUnParUn;
    return aes_->Dechiffrer(octets);
  }
  void DechiffrerSuite(QByteArrayView chiffres, std::span<const qsizetype> longueurs, TypeSensibiliteDonnees,
                       QByteArray& clairs, std::vector<qsizetype>& longueursClaires) override {
    static_cast<TChiffreurSymetriqueCng*>(aes_.get())
        ->TenterDechiffrerSuite(chiffres, longueurs, clairs, longueursClaires);
  }

  bool parSuite = true;
  int32_t dechiffrementsUnParUn = 0;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IChiffreurBase>(this, iid, objet) ||
           (parSuite && RepondreInterfaces<IChiffreurBaseSuite>(this, iid, objet)) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  IPtr<IChiffreur> aes_;
};

// A memory stream and a binary formatter over it.
struct FluxEssai {
  QBuffer tampon;
  IPtr<IBinaryFormatter> formateur;
  FluxEssai() {
    tampon.open(QIODevice::ReadWrite);
    formateur = Creer<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
  }
  explicit FluxEssai(const QByteArray& octets) : FluxEssai() {
    tampon.buffer() = octets;
    tampon.seek(0);
  }
  QByteArray Octets() const { return tampon.data(); }
  IFormatter* F() const { return formateur.get(); }
};

}  // namespace orvane::test
