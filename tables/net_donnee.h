// The serialisable data of a base of tables. TCustomNetDonnee is any datum
// that a base writes and reads through a formatter, in four phases each way
// (control, header, content, control) whose errors are collected and raised
// together at the end; TCustomNetTable is such a datum made of the rows of a
// table, written by a field serialiser and optionally enciphered with the
// base's cipher (IChiffreurBase).
//
//   class TMaTable : public TCustomNetTable { ... };   // the persistence layer's
//   formateur->EcrireObjet(donnee, TFSTout::Classe());  // Serialiser: the four phases
//
// The datum is used by the thread that owns its base.
#pragma once

#include "application/evenements/invocateur_multiple.h"
#include "foundation/base/interface.h"
#include "foundation/containers/liste.h"
#include "foundation/values/versions.h"
#include "serialisation/formatters/formateur_binaire.h"
#include "serialisation/metadata/objet_serialisable.h"
#include "serialisation/metadata/resultat.h"
#include "serialisation/typeinfo/infos_type.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace orvane {

class TCustomNetDonnee;

OV_TEXTE_RESSOURCE(SErreurSerialisationNetDonnee, "Erreur de sérialisation NetDonnee %s");
OV_TEXTE_RESSOURCE(SErreurDeserialisationNetDonnee, "Erreur de désérialisation NetDonnee %s");
OV_TEXTE_RESSOURCE(SChiffreurBaseAbsent, "Table %s chiffrée sans chiffreur de base");

// The level of protection that the base's cipher gives a datum.
enum class TypeSensibiliteDonnees : uint8_t {
  Normale,
  Elevee,
};

// The base's cipher.
class IChiffreurBase : public virtual IInterface {
 public:
  OV_INTERFACE(IChiffreurBase, IInterface, "{5F2B8D94-C1A3-4E67-9B05-3E7A6D21C8F4}")
  virtual QByteArray Chiffrer(const QByteArray& octets, TypeSensibiliteDonnees sensibilite) = 0;
  // Raises when the bytes cannot be deciphered.
  virtual QByteArray Dechiffrer(const QByteArray& octets, int32_t options, TypeSensibiliteDonnees sensibilite) = 0;
};

// A base cipher that also deciphers many messages in one pass.
class IChiffreurBaseSuite : public virtual IInterface {
 public:
  OV_INTERFACE(IChiffreurBaseSuite, IInterface, "{2C7E5A19-B84D-4F36-9E02-7A1D6C3B58E4}")
  // The messages laid one after the other in chiffres, of the given lengths,
  // each deciphered as Dechiffrer(message, 0, sensibilite) would: clairs
  // gets the size of chiffres and each one's clear bytes at the message's own
  // offset, and longueursClaires each one's clear length, -1 where Dechiffrer
  // would raise.
  virtual void DechiffrerSuite(QByteArrayView chiffres, std::span<const qsizetype> longueurs,
                               TypeSensibiliteDonnees sensibilite, QByteArray& clairs,
                               std::vector<qsizetype>& longueursClaires) = 0;
};

// Events that a datum reports to its base.
inline constexpr int32_t cEvenementArticleNonEcritLu = 14;

// What the owner of the data (the base) tells them.
class IInfosNetBase : public virtual IInterface {
 public:
  OV_INTERFACE(IInfosNetBase, IInterface, "{0B7E4A29-95D6-4C13-8F2E-6A1D3C58E7B0}")
  // The option given to the base's step after a table was read.
  virtual bool OptionApresLecture() = 0;
  // An event of the datum (cEvenementArticleNonEcritLu...).
  virtual void SignalerEvenement(int32_t evenement, TCustomNetDonnee* donnee) = 0;
  // Whether a table's stream form becomes the table's persistence front.
  virtual bool PersistanceParNetXi() = 0;
};

// Partial sending: only a chosen subset of the datum is written.
class INetEnvoiPartiel : public virtual IInterface {
 public:
  OV_INTERFACE(INetEnvoiPartiel, IInterface, "{C4D91E07-6A3B-4F58-B2E9-80F5A7C316D2}")
  virtual void EnvoiPartielActive() = 0;
  virtual void EnvoiPartielDesactive() = 0;
  virtual bool GetEnvoiPartiel() = 0;
  // A new value calls EnvoiPartielActive or EnvoiPartielDesactive.
  virtual void SetEnvoiPartiel(bool envoiPartiel) = 0;
};

// Self-freeing is the caller's choice (the constructor's flag). The owner
// is not counted: it outlives its data.
class TCustomNetDonnee : public TObjetSerialisable, public virtual INetEnvoiPartiel {
  OV_CLASSE_SERIALISABLE(TCustomNetDonnee, TObjetSerialisable, "TCUSTOMNETDONNEE")
  // A datum without owner nor name (the reading factory's).
  explicit TCustomNetDonnee(bool liberationAuto) : TCustomNetDonnee(liberationAuto, nullptr, {}, {}) {}
  TCustomNetDonnee(bool liberationAuto, TObject* owner, const QString& nom, const TypeVersion& version);
  // Tells every subscriber (IAbonneSuppressionNetDonnee) first.
  ~TCustomNetDonnee() override;

  // The subscribers told when the datum is destroyed.
  const IPtr<IInvocateurMultiple>& AbonnesSuppression() const { return FAbonnesSuppression; }

  // --- INetEnvoiPartiel ---
  void EnvoiPartielActive() override {}
  void EnvoiPartielDesactive() override {}
  bool GetEnvoiPartiel() override { return FEnvoiPartiel; }
  void SetEnvoiPartiel(bool envoiPartiel) override;

  // Pre-write control, header, content, post-write control; the errors of
  // the phases go under "Erreur de sérialisation NetDonnee <name>", raised
  // at the end as EExceptionSerializationNetDonnee.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // The same for reading, under "Erreur de désérialisation NetDonnee <name>",
  // raised as EExceptionDeserializationNetDonnee.
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  // The phases: each answers an error, nil by default.
  virtual IPtr<IErreur> LireEntete(IFormatter* formateur);
  virtual IPtr<IErreur> LireContenu(IFormatter* formateur);
  virtual IPtr<IErreur> ControlePreLecture(IFormatter* formateur);
  virtual IPtr<IErreur> ControlePostLecture(IFormatter* formateur);
  virtual IPtr<IErreur> EcrireEntete(IFormatter* formateur);
  virtual IPtr<IErreur> EcrireContenu(IFormatter* formateur);
  virtual IPtr<IErreur> ControlePreEcriture(IFormatter* formateur);
  virtual IPtr<IErreur> ControlePostEcriture(IFormatter* formateur);
  // Interfaces that a concrete datum offers the code around its reading
  // and writing; none here.
  virtual IPtr<IInterface> InterfaceControleLecture() { return nullptr; }
  virtual IPtr<IInterface> InterfaceControleEcriture() { return nullptr; }
  // The name shown for the datum; empty here.
  virtual QString NomAffichage() const { return {}; }
  // An interface that a concrete datum offers for its display; none here.
  virtual IPtr<IInterface> InterfaceAffichage() { return nullptr; }

  const QString& Nom() const { return FNom; }
  TObject* Owner() const { return FOwner; }
  IInfosNetBase* InfosNetBase() const { return FInfosNetBase; }
  const TypeVersion& Version() const { return FVersion; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

  IPtr<IInvocateurMultiple> FAbonnesSuppression;
  bool FEnvoiPartiel = false;
  QString FNom;
  TObject* FOwner;
  IInfosNetBase* FInfosNetBase = nullptr;
  TypeVersion FVersion;
};

// How a table's articles are protected.
struct TypeInfosArticle {
  IPtr<IChiffreurBase> ChiffreurBase;
  bool PersistanceChiffree = false;
  TypeSensibiliteDonnees SensibiliteDonnees = TypeSensibiliteDonnees::Normale;
};

// Reads and writes the fields of one row of a table: the persistence layer
// of a concrete base gives it. A row definition is a handle of its own.
class ISerialiseurChampsXi : public virtual IInterface {
 public:
  OV_INTERFACE(ISerialiseurChampsXi, IInterface, "{9A16F3C2-4D8E-47B1-A05C-D2E8B7639F41}")
  // The handle of the rows of the table class of that name.
  virtual int32_t DefinitionLigne(const QString& nomClasseTable) = 0;
  virtual void LibererDefinition(int32_t definition) = 0;
  // Gets ready for a row of that definition.
  virtual void Preparer(int32_t definition) = 0;
  // Writes the row it holds; reads one into itself.
  virtual void EcrireLigne(IFormatter* formateur) = 0;
  virtual void LireLigne(IFormatter* formateur) = 0;
};

// A serialisable table. When its rows are enciphered it owns a binary
// formatter (UTF-8 strings) over a byte stream in which each row is built
// or parsed.
class TCustomNetTable : public TCustomNetDonnee {
  OV_CLASSE_SERIALISABLE(TCustomNetTable, TCustomNetDonnee, "TCUSTOMNETTABLE")
  TCustomNetTable(bool liberationAuto, TObject* owner, const QString& nom, const TypeVersion& version,
                  const TypeInfosArticle& infosArticle);
  ~TCustomNetTable() override;

  // The field serialiser of the rows (asked of CreerSerialiseurChamps once).
  ISerialiseurChampsXi* SerialiseurChamps();
  // The handle of this table's rows, asked for its class name once and
  // released at destruction.
  int32_t DefinitionLigne();

  // The field serialiser; abstract.
  virtual IPtr<ISerialiseurChampsXi> CreerSerialiseurChamps() = 0;
  // A further interface over the rows that a concrete table may offer; none here.
  virtual IPtr<IInterface> InterfaceLignes() { return nullptr; }
  // Fills contenu from the row that the field serialiser just read, with
  // its checks; abstract.
  virtual IPtr<IErreur> RemplirContenu(void* contenu) = 0;
  // Hands the article's content to the field serialiser before it is
  // written, with its checks; abstract.
  virtual IPtr<IErreur> TransmettreContenu(const void* contenu) = 0;
  virtual int32_t NombreArticles() { return 0; }
  // Hooks of the persistence layer around loading the table from its
  // storage and after saving it (the stream form does not call them); empty here.
  virtual void AvantChargementPersistance() {}
  virtual void ApresChargementPersistance() {}
  virtual void ApresSauvegardePersistance() {}
  // After an article was read and created; nil by default.
  virtual IPtr<IErreur> ApresLectureArticle(Cardinal /*numero*/) { return nullptr; }

  const TypeInfosArticle& InfosArticle() const { return FInfosArticle; }

 protected:
  // Writes the row held by the field serialiser: plainly, or enciphered as
  // one byte array. The inner byte stream is emptied in every case.
  void EcrireLigneSerialisee(IFormatter* formateur);
  // Reads one row into the field serialiser, the same two ways; an
  // enciphered row deciphered ahead is taken from there when the formatter's
  // next field holds its enciphered bytes.
  void LireLigneSerialisee(IFormatter* formateur);
  // Deciphers ahead, in one pass when the cipher can, the enciphered rows
  // that the binary formatter holds next (their bytes as views of its stream);
  // they are read in that order. False when the cipher or the formatter does
  // not allow it.
  bool DechiffrerLignesSuivantes(IFormatter* formateur, std::span<const QByteArrayView> chiffres);
  // Forgets the rows deciphered ahead; their buffers are kept for the next
  // ones when asked.
  void OublierLignesDechiffrees(bool garderTampons = false);

  TypeInfosArticle FInfosArticle;
  IPtr<ISerialiseurChampsXi> FSerialiseurChamps;
  int32_t FDefinitionLigne = 0;
  bool FDefinitionObtenue = false;
  QBuffer* FFluxChiffre = nullptr;
  IPtr<IBinaryFormatter> FFormateurChiffre;

 private:
  // The next enciphered row deciphered ahead into FFluxChiffre, when the
  // formatter's next field is its enciphered bytes; false otherwise.
  bool PrendreLigneDechiffree(IFormatter* formateur);

  // Rows deciphered ahead: their enciphered bytes one after the other, each
  // one's clear bytes at the same offset, the next one to read and where it
  // starts.
  struct TLignesDechiffrees {
    IFormatter* source = nullptr;
    IPtr<IBinaryFormatter> formateur;
    QByteArray chiffres;
    std::vector<qsizetype> longueurs;
    QByteArray clairs;
    std::vector<qsizetype> longueursClaires;
    size_t suivante = 0;
    qsizetype debut = 0;
    // The inner formatter keeps its position while rows are taken from here.
    bool differee = false;
  };
  TLignesDechiffrees FLignesDechiffrees;
};

}  // namespace orvane

OV_DECRIRE_CLASSE(orvane::TCustomNetDonnee, "TCustomNetDonnee")
