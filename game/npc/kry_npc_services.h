#pragma once
// What the townspeople sell from their main pages, priced from the cost
// table: the insane hero's health and mana refills, the death rage charge,
// golden keys and card slots. Each purchase checks that it can succeed
// before it takes any gold, and says in the log why it refused.
// Also the greetings of the four persons and the holiday calendar.

#include "engine/core/types.h"

#include <string>

class KryCharacter;

// The price of one unit after the purchases made at the freeplay tier:
// "<prefix>base" up to tier 1, "<prefix>fp_<min(tier, 4)>" above; from tier 4
// on multiplied by the row's "_mul" factor once per purchase (saturating).
u32 KryGetFreeplayPrice(const char* prefix, u8 tier, u32 purchases);
// The gold the missing vials cost (0 while the free refill holds).
u32 KryGetHealPrice(const KryCharacter* ch);
u32 KryGetManaPrice(const KryCharacter* ch);
// How many identifications the gold pays for, cheap ones first.
u32 KryCountIdentifiableCards(const KryCharacter* ch);
// The unidentified runes, magic and legendary cards.
u32 KryCountUnidentified(const KryCharacter* ch);

// The insane hero's refills; nothing is taken while the vials are full or
// the gold does not cover the price. True when bought.
bool KryBuyHeal(KryCharacter* ch);
bool KryBuyMana(KryCharacter* ch);
bool KryChargeDeathRage(KryCharacter* ch);
bool KryBuyGoldenKey(KryCharacter* ch);
// The next card slot (up to ten).
bool KryUnlockNextCardSlot(KryCharacter* ch);
// The price of the next card slot, 0 with all ten open.
u32 KryNextCardSlotPrice(const KryCharacter* ch);

// "5k" for whole thousands, else "5.5k" (death rage, golden key).
std::string KryThousandsText(u32 price);
// The card slot's price: "800", "13k", "12.5k".
std::string KryCardSlotPriceText(u32 price);

// ---- greetings
// Easter Sunday of the Gregorian year.
void KryGetEasterDate(s32 year, s32& month, s32& day);
// The holiday of the date, picked among several that share it; empty off
// the calendar.
std::string KryGetSeasonalEventOn(s32 year, s32 month, s32 day);
// The same for the local date today.
std::string KryGetSeasonalEvent();
// The string key a person greets with; the first greeting of a person in a
// program run is the day's holiday when it has one.
std::string KryGetGreetingKey(s32 npc);
std::string KryGetGreetingKeyOn(s32 npc, s32 year, s32 month, s32 day);
// Forgets the first greetings (a new program run, in tests).
void KryResetGreetings();
