// The errors that the local update service answers when one of its requests
// fails for a reason it knows. They travel inside the EResultat of the failed
// call, written with the binary formatter, and are rebuilt here by their
// class name; each shows its own text, computed from its fields, whatever
// message the service put in the inherited part.
//
//   catch (const EResultat& e) {
//     e.Message();   // "La version 2024.1 n'est pas disponible."
//     if (IPtr<IErreurTypeMimeNonValide> m = Interroger<IErreurTypeMimeNonValide>(e.Resultat())) m->ContenuReponse();
//   }
//
// Serialised content: the inherited error (sub-results, message), then the
// own fields in declaration order (int32 and strings of the formatter). Each
// object frees itself with its last reference.
#pragma once

#include "foundation/base/interface.h"
#include "serialisation/metadata/resultat.h"

#include <QString>

#include <cstdint>

namespace orvane {

// Answered by the error of an invalid MIME type only.
class IErreurTypeMimeNonValide : public virtual IInterface {
 public:
  OV_INTERFACE(IErreurTypeMimeNonValide, IInterface, "{78D86EC1-8609-4030-9B20-338C6A8262D1}")
  // The content of the response that the service received.
  virtual QString ContenuReponse() = 0;
};

// The version asked for is not available.
class TSvcMajErreurVersionInexistante : public TErreur {
  OV_CLASSE_SERIALISABLE(TSvcMajErreurVersionInexistante, TErreur, "TSVCMAJERREURVERSIONINEXISTANTE")
  using TErreur::TErreur;
  QString GetTexte() override;
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  QString FVersion;
};

// No HTTP connection: the same text as the journal's TEvenementErrConnecWinHttp.
class TSvcMajErreurConnecWinHttp : public TErreur {
  OV_CLASSE_SERIALISABLE(TSvcMajErreurConnecWinHttp, TErreur, "TSVCMAJERREURCONNECWINHTTP")
  using TErreur::TErreur;
  QString GetTexte() override;
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  int32_t FCodeErreur = 0;
};

// A running process prevents the installation.
class TSvcMajErreurInstallation : public TErreur {
  OV_CLASSE_SERIALISABLE(TSvcMajErreurInstallation, TErreur, "TSVCMAJERREURINSTALLATION")
  using TErreur::TErreur;
  QString GetTexte() override;
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  QString FDetail;
};

// The version is already being downloaded.
class TSvcMajErreurVersionEnCours : public TErreur {
  OV_CLASSE_SERIALISABLE(TSvcMajErreurVersionEnCours, TErreur, "TSVCMAJERREURVERSIONENCOURS")
  using TErreur::TErreur;
  QString GetTexte() override;
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  QString FVersion;
};

// A download came with an invalid MIME type; the response's content is not
// in the text.
class TSvcMajErreurTypeMimeNonValide : public TErreur, public IErreurTypeMimeNonValide {
  OV_CLASSE_SERIALISABLE(TSvcMajErreurTypeMimeNonValide, TErreur, "TSVCMAJERREURTYPEMIMENONVALIDE")
  using TErreur::TErreur;
  QString GetTexte() override;
  QString ContenuReponse() override { return FContenuReponse; }
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  QString FTypeMime;
  QString FContenuReponse;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

// The file received is not correctly signed.
class TSvcMajErreurFichierNonSigne : public TErreur {
  OV_CLASSE_SERIALISABLE(TSvcMajErreurFichierNonSigne, TErreur, "TSVCMAJERREURFICHIERNONSIGNE")
  using TErreur::TErreur;
  QString GetTexte() override;
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  QString FCodeErreur;
};

// Not enough room on the drive: the megabytes left, then the drive.
class TSvcMajErreurPlaceDisqueInsuffisante : public TErreur {
  OV_CLASSE_SERIALISABLE(TSvcMajErreurPlaceDisqueInsuffisante, TErreur, "TSVCMAJERREURPLACEDISQUEINSUFFISANTE")
  using TErreur::TErreur;
  QString GetTexte() override;
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  int32_t FMegaOctetsRestants = 0;
  QString FLecteur;
};

// The service cannot check the signatures of what it downloads; no field.
class TSvcMajErreurSignature : public TErreur {
  OV_CLASSE_SERIALISABLE(TSvcMajErreurSignature, TErreur, "TSVCMAJERREURSIGNATURE")
  using TErreur::TErreur;
  QString GetTexte() override;
};

// Declares the eight classes to the catalogue, in the order above; called at
// start-up, before DeclarerEvenementsSvcMaj.
void DeclarerErreursSvcMaj();

}  // namespace orvane
