// The attribute texts of the journal events (evenements_maj.contrat): the
// enumerations that their fields hold, and how the generated
// SerialiserDansNoeud and DeserialiserDepuisNoeud write and read each field
// as the attribute of its name.
//
//   EcrireAttribut(element, u"majAuto", FMajAuto);   // majAuto="True"
//
// A text as it is (missing: empty); an int32 or uint32 in decimal, any other
// text raising EConvertError (LireAttributTolerant reads any unreadable text
// as 0); a Boolean "True" or "False" in any letter case or a number (0
// false), else EConvertError; an enumeration by the name of its value, an
// unknown or missing name giving a value outside it, whose text is empty.
#pragma once

#include "platform/systeme/dom_xml.h"

#include <QString>

#include <cstdint>

namespace orvane {

// The outcome of a restart of a system service.
enum TypeStatutRelancementServiceWindows : int32_t {
  SRSW_Succes,
  SRSW_Echec,
  SRSW_Exception,
  SRSW_DemarrageLongEnCours,
};

// The outcome of a failed stop of a system service.
enum TypeStatutEchecArretServiceWindows : int32_t { SEASW_Echec, SEASW_Exception, SEASW_ArretLongEnCours };

void EcrireAttribut(const TNoeudDom& element, const char16_t* nom, const QString& valeur);
void EcrireAttribut(const TNoeudDom& element, const char16_t* nom, int32_t valeur);
void EcrireAttribut(const TNoeudDom& element, const char16_t* nom, uint32_t valeur);
void EcrireAttribut(const TNoeudDom& element, const char16_t* nom, bool valeur);
void EcrireAttribut(const TNoeudDom& element, const char16_t* nom, TypeStatutRelancementServiceWindows valeur);
void EcrireAttribut(const TNoeudDom& element, const char16_t* nom, TypeStatutEchecArretServiceWindows valeur);

void LireAttribut(const TNoeudDom& element, const char16_t* nom, QString& valeur);
void LireAttribut(const TNoeudDom& element, const char16_t* nom, int32_t& valeur);
void LireAttribut(const TNoeudDom& element, const char16_t* nom, uint32_t& valeur);
void LireAttribut(const TNoeudDom& element, const char16_t* nom, bool& valeur);
void LireAttribut(const TNoeudDom& element, const char16_t* nom, TypeStatutRelancementServiceWindows& valeur);
void LireAttribut(const TNoeudDom& element, const char16_t* nom, TypeStatutEchecArretServiceWindows& valeur);
// A uint32 that reads any unreadable text as 0.
void LireAttributTolerant(const TNoeudDom& element, const char16_t* nom, uint32_t& valeur);

}  // namespace orvane
