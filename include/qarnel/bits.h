/* The bit intrinsics for INTEGER(1), (2), (4) and (8). Arguments out of range give a fixed result.

   The 4- and 8-byte forms that take a bit position or a size accept a narrower variable: when the
   address of the value is not a multiple of its size and the bits concerned end short of its middle,
   only the lower half is touched. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* IBITS: i itself when the field does not lie within the kind. */
int16_t for_iibits(const int16_t* i, const int16_t* pos, const int16_t* len);
int32_t for_jibits(const int32_t* i, const int32_t* pos, const int32_t* len);
int64_t for_kibits(const int64_t* i, const int64_t* pos, const int64_t* len);

/* IBSET and IBCLR: 0 when pos lies outside the kind. */
int16_t for_iibset(const int16_t* i, const int16_t* pos);
int32_t for_jibset(const int32_t* i, const int32_t* pos);
int64_t for_kibset(const int64_t* i, const int64_t* pos);
int16_t for_iibclr(const int16_t* i, const int16_t* pos);
int32_t for_jibclr(const int32_t* i, const int32_t* pos);
int64_t for_kibclr(const int64_t* i, const int64_t* pos);

/* BTEST: true is -1, or 1 from the _msf forms. False when pos lies outside the kind. */
int16_t for_bitest(const int16_t* i, const int16_t* pos);
int32_t for_bjtest(const int32_t* i, const int32_t* pos);
int64_t for_bktest(const int64_t* i, const int64_t* pos);
int16_t for_bitest_msf(const int16_t* i, const int16_t* pos);
int32_t for_bjtest_msf(const int32_t* i, const int32_t* pos);
int64_t for_bktest_msf(const int64_t* i, const int64_t* pos);

/* ISHFT: 0 for a shift of the bit size or more. */
int16_t for_iishft(const int16_t* i, const int16_t* shift);
int32_t for_jishft(const int32_t* i, const int32_t* shift);
int64_t for_kishft(const int64_t* i, const int64_t* shift);

/* ISHFTC: the shift counts modulo size. i itself when size is not from 1 to the bit size. */
int8_t for_i1shftc(const int8_t* i, const int8_t* shift, const int8_t* size);
int16_t for_iishftc(const int16_t* i, const int16_t* shift, const int16_t* size);
int32_t for_jishftc(const int32_t* i, const int32_t* shift, const int32_t* size);
int64_t for_kishftc(const int64_t* i, const int64_t* shift, const int64_t* size);

/* MVBITS: does nothing unless both fields lie within the kind. */
void for_bmvbits(const int8_t* from, const int8_t* frompos, const int8_t* len, int8_t* to,
                 const int8_t* topos);
void for_imvbits(const int16_t* from, const int16_t* frompos, const int16_t* len, int16_t* to,
                 const int16_t* topos);
void for_jmvbits(const int32_t* from, const int32_t* frompos, const int32_t* len, int32_t* to,
                 const int32_t* topos);
void for_kmvbits(const int64_t* from, const int64_t* frompos, const int64_t* len, int64_t* to,
                 const int64_t* topos);

/* TRAILZ */
int8_t for_i1trailz(int8_t i);
int16_t for_iitrailz(int16_t i);
int32_t for_jitrailz(int32_t i);
int64_t for_kitrailz(int64_t i);

/* LEADZ */
int8_t for_i1leadz(int8_t i);
int16_t for_iileadz(int16_t i);
int32_t for_jileadz(int32_t i);
int64_t for_kileadz(int64_t i);

/* ILEN: the bits that the value needs besides its sign. */
int8_t for_i1ilen(int8_t i);
int16_t for_iiilen(int16_t i);
int32_t for_jiilen(int32_t i);
int64_t for_kiilen(int64_t i);

/* POPCNT */
int8_t for_i1popcnt(int8_t i);
int16_t for_iipopcnt(int16_t i);
int32_t for_jipopcnt(int32_t i);
int64_t for_kipopcnt(int64_t i);

/* POPPAR */
int8_t for_i1poppar(int8_t i);
int16_t for_iipoppar(int16_t i);
int32_t for_jipoppar(int32_t i);
int64_t for_kipoppar(int64_t i);

#ifdef __cplusplus
}
#endif
