#include "serialisation/metadata/formats_serialisation.h"

#include "serialisation/metadata/instanciateur.h"
#include "serialisation/metadata/liste_meta_info.h"
#include "serialisation/xml/exception_dom.h"

namespace orvane {

namespace {

OV_TEXTE_RESSOURCE(SMetaInfosXmlManquantes, "Les méta-informations de nom \"%s\" sont incomplètes ou manquantes.");
OV_TEXTE_RESSOURCE(SPasDInstanciateurXml, "Pas d'instanciateur pour les méta-informations de nom %s");

const QString kAttributMetaInfo = QStringLiteral("metainfo");

}  // namespace

// Each fallback calls the parent's operation on this very instance, so the
// objects reached through it are given the format that was called.

TypeClasseFormatSerialisation TFSTout::Classe() {
  // The address of this single instance is the format's identity, so it has to stay valid and
  // unchanged for as long as formats are passed around.
  static const TFSTout instance;
  return &instance;
}

void TFSTout::Serialiser(IInterface* objet, IFormatter* formateur) const {
  if (IPtr<IFSTout> o = Interroger<IFSTout>(objet)) o->Serialiser(formateur, this);
}

void TFSTout::Deserialiser(IInterface* objet, IFormatter* formateur) const {
  if (IPtr<IFSTout> o = Interroger<IFSTout>(objet)) o->Deserialiser(formateur, this);
}

TypeClasseFormatSerialisation TFSPourTrace::Classe() {
  static const TFSPourTrace instance;
  return &instance;
}

void TFSPourTrace::Serialiser(IInterface* objet, IFormatter* formateur) const {
  if (IPtr<IFSPourTrace> o = Interroger<IFSPourTrace>(objet)) {
    o->SerialiserPourTrace(formateur, this);
    return;
  }
  // The qualified name bypasses virtual dispatch; a plain call to Serialiser would come back to
  // this override and recurse without end.
  TFSTout::Serialiser(objet, formateur);
}

// Without this empty override, the inherited TFSTout reading would consume the stream as if a full
// state had been written there. The stream position stays untouched.
void TFSPourTrace::Deserialiser(IInterface* /*objet*/, IFormatter* /*formateur*/) const {}

TypeClasseFormatSerialisation TFSSerialisationGeneriqueV1::Classe() {
  static const TFSSerialisationGeneriqueV1 instance;
  return &instance;
}

void TFSSerialisationGeneriqueV1::Serialiser(IInterface* objet, IFormatter* formateur) const {
  if (IPtr<IFSSerialisationGeneriqueV1> o = Interroger<IFSSerialisationGeneriqueV1>(objet)) {
    o->SerialiserGeneriqueV1(formateur, this);
    return;
  }
  TFSTout::Serialiser(objet, formateur);
}

void TFSSerialisationGeneriqueV1::Deserialiser(IInterface* objet, IFormatter* formateur) const {
  // Same query order as in Serialiser: an object that answers the same interfaces as the one
  // written reads back through the matching operation.
  if (IPtr<IFSSerialisationGeneriqueV1> o = Interroger<IFSSerialisationGeneriqueV1>(objet)) {
    o->DeserialiserGeneriqueV1(formateur, this);
    return;
  }
  TFSTout::Deserialiser(objet, formateur);
}

TypeClasseFormatSerialisation TFSSerialisationGeneriqueV1SousParametre::Classe() {
  static const TFSSerialisationGeneriqueV1SousParametre instance;
  return &instance;
}

void TFSSerialisationGeneriqueV1SousParametre::Serialiser(IInterface* objet, IFormatter* formateur) const {
  if (IPtr<IFSSerialisationGeneriqueV1SousParametre> o = Interroger<IFSSerialisationGeneriqueV1SousParametre>(objet)) {
    o->SerialiserSousParametre(formateur, this);
    return;
  }
  // For an object that answers IFSTout alone, the queries run sub-parameter, generic, then
  // IFSTout, and the last one does the writing.
  TFSSerialisationGeneriqueV1::Serialiser(objet, formateur);
}

void TFSSerialisationGeneriqueV1SousParametre::Deserialiser(IInterface* objet, IFormatter* formateur) const {
  if (IPtr<IFSSerialisationGeneriqueV1SousParametre> o = Interroger<IFSSerialisationGeneriqueV1SousParametre>(objet)) {
    o->DeserialiserSousParametre(formateur, this);
    return;
  }
  TFSSerialisationGeneriqueV1::Deserialiser(objet, formateur);
}

void TFSSerialisationXml::SerialiserDansXml(const TNoeudDom& noeudPere, IInterface* objet) {
  if (!objet) return;
  {
    // The scope ends before the object writes its fields, so a long write does not keep other
    // threads out of the catalogue.
    TSectionCritiqueMetaInfo section;
    const QString nom = As<IAvecMetaInfoClasse>(objet)->GetMetaInfoClasse()->GetNom();
    VerifierDom(noeudPere.setAttribute(kAttributMetaInfo, nom));
  }
  As<IFSSerialisableXml>(objet)->SerialiserDansNoeud(noeudPere);
}

IPtr<IInterface> TFSSerialisationXml::DeserialiserDepuisXml(const TNoeudDom& noeudPere) {
  const QString nom = noeudPere.getAttribute(kAttributMetaInfo);
  if (nom.isEmpty()) return nullptr;
  IPtr<IInterface> objet;
  {
    // Covers the lookup and the factory call together, since the catalogue's getters take no lock
    // themselves.
    TSectionCritiqueMetaInfo section;
    const IPtr<IMetaInfo> metaInfo = TSingletonMetaInfo::GetMetaInfoParNom(nom);
    // A name shared by several catalogue entries also ends here, because the lookup gives nil
    // unless exactly one entry matches.
    if (!metaInfo) throw Exception(SMetaInfosXmlManquantes, {nom});
    const IPtr<IInstanciateur> instanciateur = Interroger<IInstanciateur>(metaInfo);
    if (!instanciateur) throw Exception(SPasDInstanciateurXml, {metaInfo->GetNom()});
    objet = instanciateur->InstancierInterface();
  }
  if (!objet) return nullptr;
  // If this raises, objet releases the only reference and the half-filled object frees itself.
  As<IFSSerialisableXml>(objet)->DeserialiserDepuisNoeud(noeudPere);
  return objet;
}

void DeclarerMetaInfosFormats() {
  // The results can be dropped because the catalogue keeps its own references. Repeating the
  // declarations is harmless: a known GUID returns its existing entry.
  TSingletonMetaInfo::GetMetaInfo(IFSTout::IID, QStringLiteral("IFSTout"));
  TSingletonMetaInfo::GetMetaInfo(IFSPourTrace::IID, QStringLiteral("IFSPourTrace"));
  TSingletonMetaInfo::GetMetaInfo(IFSSerialisationGeneriqueV1::IID, QStringLiteral("IFSSerialisationGeneriqueV1"));
  TSingletonMetaInfo::GetMetaInfo(IFSSerialisationGeneriqueV1SousParametre::IID,
                                  QStringLiteral("IFSSerialisationGeneriqueV1SousParametre"));
  TSingletonMetaInfo::GetMetaInfo(IFSElements::IID, QStringLiteral("IFSElements"));
  TSingletonMetaInfo::GetMetaInfo(IFSSerialisableXml::IID, QStringLiteral("IFSSerialisableXml"));
}

}  // namespace orvane
